// Campaign level 1 of "Desert01" played against the real AI shooters: the spawn points load the enemy
// templates in the background, and the level's layout gives them what a level designer would: the
// first wave's gangster patrols to and fro over the low wall's vault and waits for the player's first
// shot; the second wave's men take cover when the player reaches its cover, one of them up the watch
// tower's climb. The enemies fire bursts that hurt the player once he stands up to aim, die as ragdolls
// when shot in their hit zones, report each kill to the HUD before their wave, and the second wave's
// last kill wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Desert01Navigation.h"
#include "content/EnemySpawning.h"
#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRDamage.h"
#include "engine/Engine.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/animation/Animator.h"
#include "engine/input/TouchInput.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using AI = EnhancedAIShooterWithHealth;

namespace {

constexpr const char* kScene = "AIShooterScenario";

// Where the layout below puts things, from the scene's own links (world metres).
struct Layout {
  Vec3 vaultSouth, vaultNorth;  // the ends of the low wall's vault (the player's side is the south)
  Vec3 climbTop;                // the top of the tower's climb
  Vec3 Patrol0() const { return vaultSouth + Vec3{1.5f, 0, -2.1f}; }
  Vec3 Patrol1() const { return vaultNorth + Vec3{2.0f, 0, 1.3f}; }
  Vec3 WallCoverNear() const { return vaultSouth + Vec3{-1.0f, 0, -4.1f}; }
  Vec3 WallCoverFar() const { return vaultSouth + Vec3{-6.0f, 0, -4.6f}; }
  Vec3 Climber() const { return vaultSouth + Vec3{-9.5f, 0, -1.8f}; }
  Vec3 Roof() const { return climbTop + Vec3{-2.0f, 0, 1.2f}; }
  Vec3 YardFar() const { return Climber() + Vec3{-10.5f, 0, 8.0f}; }
  Vec3 Yard() const { return vaultSouth + Vec3{-5.5f, 0, -2.0f}; }
  Vec3 YardCoverNear() const { return Yard() + Vec3{-1.5f, 0, -3.3f}; }
  Vec3 YardCoverFar() const { return Yard() + Vec3{3.0f, 0, -2.8f}; }
};

Layout ReadLayout(const Scene& scene) {
  Layout l;
  const Node* vault = scene.Find("Navigation/OffMeshLinks/WallVault");
  const Node* climb = scene.Find("Navigation/OffMeshLinks/TowerClimb");
  if (!vault || !climb) return l;
  const auto* v = vault->GetComponent<OffMeshLink>();
  l.vaultSouth = v->EndPosition();
  l.vaultNorth = v->StartPosition();
  if (l.vaultSouth.z > l.vaultNorth.z) std::swap(l.vaultSouth, l.vaultNorth);
  l.climbTop = climb->GetComponent<OffMeshLink>()->EndPosition();
  return l;
}

AIWaypointsContainer* Points(Scene& scene, Node& parent, const char* name, std::initializer_list<Vec3> at) {
  Node* n = scene.CreateNode(name, &parent);
  auto* container = n->AddComponent<AIWaypointsContainer>();
  int i = 0;
  for (Vec3 p : at) {
    Node* point = scene.CreateNode(std::string(name) + "_" + std::to_string(i++), n);
    point->transform.SetPosition(p);
    container->waypoints.emplace_back(point);
  }
  return container;
}

std::vector<CreateEnemy*> SpawnPointsOf(Node& wave) {
  std::vector<CreateEnemy*> points;
  for (size_t i = 0; i < wave.childCount(); ++i) {
    if (auto* p = wave.child(i)->GetComponent<CreateEnemy>()) points.push_back(p);
  }
  return points;
}

// "Desert01" as the campaign builds it, with level 1's spawn points moved next to the wall and the
// tower and given routes and cover: the first wave's gangster stands south of the low wall and
// patrols over its vault to the tower's foot and back, and is alerted only by the player's shots; of
// the second wave, the first man's nearest cover is up on the tower (the ground one lies further
// off), the second man's two lie toward the player.
void BuildScenario(Scene& scene) {
  (*SceneRegistry::Find("Desert01"))(scene);
  const Layout at = ReadLayout(scene);
  Node* wave1 = scene.Find("LevelsManager/Level_1/Wave_1");
  Node* wave2 = scene.Find("LevelsManager/Level_1/Wave_2");
  if (!wave1 || !wave2) return;  // the test's set-up reports the missing level

  wave1->GetComponent<ZRWave>()->isAlertOnWaveStart = false;
  std::vector<CreateEnemy*> first = SpawnPointsOf(*wave1);
  if (!first.empty()) {
    first[0]->transform().SetPosition(at.Patrol0());
    first[0]->patrolWayPoints = Points(scene, *wave1, "Patrol", {at.Patrol0(), at.Patrol1()});
    first[0]->coverWayPoints = Points(scene, *wave1, "WallCover", {at.WallCoverFar(), at.WallCoverNear()});
  }
  std::vector<CreateEnemy*> second = SpawnPointsOf(*wave2);
  if (second.size() >= 2) {
    second[0]->transform().SetPosition(at.Climber());
    second[0]->coverWayPoints = Points(scene, *wave2, "TowerCover", {at.YardFar(), at.Roof()});
    second[1]->transform().SetPosition(at.Yard());
    second[1]->coverWayPoints = Points(scene, *wave2, "YardCover", {at.YardCoverNear(), at.YardCoverFar()});
  }
}

// Sits on a row of the wave panel, which the wave hides each time it counts a kill: it notes what the
// HUD's kill target and the level's end flag were at that moment.
class KillReportProbe : public Component {
  ENGINE_COMPONENT(KillReportProbe)
 public:
  struct Report {
    int32_t hudKillsLeft;
    bool levelOver;
  };
  std::vector<Report> reports;
  void OnDisable() override {
    reports.push_back({HudMenuManager::instance ? HudMenuManager::instance->RegisteredEnemyToKill : -1,
                       MConstants::isGameOver});
  }
};

class AIShooterScenario : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    if (!SceneRegistry::Find(kScene)) SceneRegistry::Register(kScene, &BuildScenario);
    Random::Seed(20240611);
    MConstants::CurrentLevelNumber = 1;
    host().LoadSceneNow(kScene);
    layout_ = ReadLayout(scene());
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    for (ZRWave* wave : LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>()) {
      waves_.push_back(wave);
    }
    ASSERT_EQ(waves_.size(), 2u);
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_NE(side_, nullptr);
    walker_ = side_->followWayPoints.Get();
    ASSERT_NE(walker_, nullptr);
    // The spawn points' background loads complete in the first frames.
    ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 1));
  }
  void TearDown() override {
    TouchInput::SetButtonUp("Zoom");
    ContentTest::TearDown();
  }

  bool AllLoaded() const {
    for (ZRWave* wave : waves_) {
      for (const auto& point : wave->enemiesToSpawnArray) {
        if (!point || !point->instantiatedEnemy()) return false;
      }
    }
    return true;
  }
  AI& Enemy(int wave, int index) {
    const CreateEnemy& point = *waves_[static_cast<size_t>(wave)]->enemiesToSpawnArray[static_cast<size_t>(index)];
    return *point.instantiatedEnemy()->GetComponent<AI>();
  }
  // The player has taken the wave's cover and the attack has begun (the crosshair took its first target).
  bool InCoverOf(const ZRWave* wave) const {
    return walker_->currentWave.Get() == wave && !walker_->isWalking() && side_->zRCrossHairController->enemy;
  }
  static Vec3 Pos(const AI& ai) { return ai.transform().position(); }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  static Animator& AnimatorOf(AI& ai) { return *ai.GetComponent<Animator>(); }
  static bool Playing(AI& ai, const char* state) {
    Animator& anim = AnimatorOf(ai);
    return anim.GetCurrentAnimatorStateInfo(0).IsName(state) || anim.GetNextAnimatorStateInfo(0).IsName(state);
  }
  Node& PlayerBody() { return walker_->node(); }

  // What a kill leaves: a ragdoll of dynamic bodies without animator or agent, the hit body pushed
  // away from the player and up, the marker gone and the gun dropped beside it.
  void ExpectRagdoll(AI& ai, RigidBody* hitBody) {
    SCOPED_TRACE(ai.node().name);
    EXPECT_TRUE(ai.killed);
    EXPECT_EQ(ai.currentState, AIState::Dead);
    EXPECT_FALSE(AnimatorOf(ai).enabled());
    EXPECT_FALSE(ai.agent()->enabled());
    EXPECT_FALSE(ai.hudElement->activeSelf());
    ASSERT_FALSE(ai.ragdollBodies().empty());
    for (const auto& body : ai.ragdollBodies()) EXPECT_FALSE(body->isKinematic()) << body->node().name;
    ZRAIWeapon* gun = ai.currentWeapon();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->weaponRB->node().parent(), nullptr);
    EXPECT_FALSE(gun->weaponRB->isKinematic());
    EXPECT_TRUE(gun->weaponCollider->enabled());
    ASSERT_NE(hitBody, nullptr);
    const Vec3 before = hitBody->position();
    Frames(2);  // at least one physics step
    Vec3 away = hitBody->position() - PlayerBody().transform.position();
    away.y = 0;
    const Vec3 v = hitBody->velocity();
    EXPECT_GT(v.Magnitude(), 2.0f) << "the shot's impulse";
    EXPECT_GT(v.y, 0.0f);
    EXPECT_GT(Vec3::Dot(Vec3{v.x, 0, v.z}, away), 0.0f) << "pushed along the shot";
    EXPECT_GT(Vec3::Distance(hitBody->position(), before), 0.0f);
  }

  // True when cover point `a` of `ai` lies nearer to it than point `b` (the layout's premise).
  static bool Nearer(const AI& ai, size_t a, size_t b) {
    const Vec3 here = Pos(ai);
    return Vec3::Distance(here, ai.coverPoints[a]->transform.position()) <
           Vec3::Distance(here, ai.coverPoints[b]->transform.position());
  }

  // The sniper fires through the crosshair at the screen's middle: the floor a few metres ahead.
  void FireSniperAtTheGround() {
    WeaponController* weapons = side_->weaponController.Get();
    ASSERT_NE(weapons, nullptr);
    ZRWeapon* sniper = weapons->WeaponList[static_cast<size_t>(weapons->currentWeaponIndex)].Get();
    ASSERT_NE(sniper, nullptr);
    TouchInput::SetButtonDown("Zoom");
    Seconds(sniper->holdTimeToFire + 0.3);
    ASSERT_TRUE(sniper->ZoomedIn);
    TouchInput::SetButtonUp("Zoom");
    Frames(1);
    ASSERT_NE(sniper->lastHit().collider, nullptr) << "the shot met the floor";
  }

  // A third-person shot on the zone `part` of `ai`, dealt as the weapon's hit dispatch does: a ray from
  // the player's chest meets the first hit zone on the enemy layer; its organ flag, body and direction
  // are set, then 100 times the zone's multiplier (truncated) is dealt at the hit point.
  const ZRDamage* Shoot(AI& ai, const char* part) {
    Node* bone = ai.node().FindDeep(part);
    EXPECT_NE(bone, nullptr) << part;
    if (!bone) return nullptr;
    const Vec3 from = side_->playerTagetBoneTransform->transform.position();
    const Vec3 direction = (bone->transform.position() - from).Normalized();
    RayHit hit;
    if (!Physics::Ray(from, direction, hit, 250, LayerMask::Bit(ZRWeapon::kEnemyZoneLayer))) {
      ADD_FAILURE() << "no hit zone on the line from the player to " << part;
      return nullptr;
    }
    auto* zone = hit.collider->node().GetComponent<ZRDamage>();
    EXPECT_NE(zone, nullptr);
    if (!zone) return nullptr;
    EXPECT_EQ(zone->aIController.Get(), &ai) << "the zone's owner is the enemy aimed at";
    ZREnemyMain& enemy = *zone->aIController;
    enemy.headShot = zone->bodyPart == ZRDamage::BodyParts::Head;
    enemy.heartShot = zone->bodyPart == ZRDamage::BodyParts::Heart;
    enemy.lungShot = zone->bodyPart == ZRDamage::BodyParts::Lung;
    enemy.hitRigidBody = hit.rigidBody;
    enemy.hitDirection = direction;
    const float damage = std::trunc(zone->damageMultiplier * 100.0f);
    enemy.TakeDamage(damage, hit.point, false);
    return zone;
  }

  // Wave HUD rows hide on every counted kill; the probe sits on the first.
  void PlaceProbe() {
    ASSERT_FALSE(side_->WaveUIDetails.empty());
    probe_ = side_->WaveUIDetails[0].parentObject->AddComponent<KillReportProbe>();
  }

  // Shows the wave panel row the probe sits on, so that the wave's next kill count hides it.
  void ArmProbe() {
    side_->waveDetails->SetActive(true);
    probe_->node().SetActive(true);
  }

  Layout layout_;
  std::vector<ZRWave*> waves_;
  ZrPlayerUIController* side_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
  KillReportProbe* probe_ = nullptr;
};

}  // namespace

TEST_F(AIShooterScenario, TheFirstGangsterPatrolsOverTheWallUntilThePlayerFiresThenTakesTheNearestCoverAndHitsHimInBursts) {
  // The spawn points have loaded their kinds' templates: every enemy counts toward the kill target,
  // only the start wave's stand in the scene, each at its point with the point's routes and the player
  // as its target.
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 3);
  AI& ai = Enemy(0, 0);
  EXPECT_EQ(ai.node().name.rfind(content::EnemyTemplateKey(ai.animalId), 0), 0u) << ai.node().name;
  EXPECT_TRUE(ai.node().activeSelf());
  EXPECT_FALSE(Enemy(1, 0).node().activeSelf());
  EXPECT_FALSE(Enemy(1, 1).node().activeSelf());
  EXPECT_EQ(ai.targetTransform.Get(), side_->playerTagetBoneTransform.Get());
  ASSERT_EQ(ai.patrolPoints.size(), 2u);
  ASSERT_EQ(ai.coverPoints.size(), 2u);
  EXPECT_LT(Flat(Pos(ai), layout_.Patrol0()), 0.1f);

  ASSERT_TRUE(RunUntil([&] { return InCoverOf(waves_[0]); }, 10));
  EXPECT_FALSE(ai.alerted()) << "this wave is alerted by the player's shots, not by his arrival";

  // To patrol point 1 beyond the wall and back to point 0, at walking pace, each time over the vault:
  // the agent held still a quarter second at the link, then an arc over the wall onto its far side.
  NavAgent& agent = *ai.agent();
  for (Vec3 goal : {layout_.Patrol1(), layout_.Patrol0()}) {
    SCOPED_TRACE(goal.z);
    const bool north = goal.z > layout_.vaultNorth.z;
    bool walked = false, vaultPlayed = false;
    float peak = 0, heldStill = 0;
    Vec3 linkStart;
    int jumpingFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          EXPECT_FALSE(ai.alerted());
          EXPECT_EQ(ai.currentState, AIState::Patrol);
          if (ai.jumping()) {
            if (jumpingFrames++ == 0) linkStart = Pos(ai);
            vaultPlayed = vaultPlayed || Playing(ai, "Vault");
            peak = std::max(peak, Pos(ai).y - linkStart.y);
            if (Vec3::Distance(Pos(ai), linkStart) < 1e-4f) heldStill += Time::deltaTime();
          } else if (AnimatorOf(ai).GetBool("isPatrolling")) {
            walked = true;
            EXPECT_FLOAT_EQ(agent.speed, ai.walkSpeed);
          }
          return !ai.jumping() && Flat(Pos(ai), goal) < 0.2f;
        },
        15));
    EXPECT_TRUE(walked);
    EXPECT_GT(jumpingFrames, 30) << "the vault takes its second and a quarter";
    EXPECT_TRUE(vaultPlayed);
    EXPECT_GE(heldStill, 0.25f);
    EXPECT_LT(heldStill, 0.35f);
    EXPECT_NEAR(peak, ai.vaultHeight, 0.1f) << "the vault's arc, not a walk round the wall's end";
    EXPECT_EQ(Pos(ai).z > layout_.vaultNorth.z, north);
    EXPECT_FALSE(agent.isOnOffMeshLink());
  }

  // The player's sniper shot hits the floor; the noise alerts the wave. The gangster runs for the
  // closer of his two cover points (the second in his list) and, on arrival, opens fire.
  ASSERT_TRUE(Nearer(ai, 1, 0));
  Node* expected = ai.coverPoints[1].Get();
  FireSniperAtTheGround();
  EXPECT_TRUE(ai.alerted());
  EXPECT_EQ(ai.currentState, AIState::Cover);
  ASSERT_TRUE(RunUntil([&] { return ai.coverPoint() != nullptr; }, 1));
  EXPECT_EQ(ai.coverPoint(), expected);
  ASSERT_EQ(ai.usedCoverPoints().size(), 1u);
  EXPECT_EQ(ai.usedCoverPoints()[0].Get(), expected);
  Frames(2);
  EXPECT_TRUE(AnimatorOf(ai).GetBool("isRunning"));
  EXPECT_FLOAT_EQ(agent.speed, ai.runSpeed);
  ASSERT_TRUE(RunUntil([&] { return ai.currentState == AIState::Shooting; }, 10));
  EXPECT_LT(Flat(Pos(ai), expected->transform.position()), 0.5f);
  EXPECT_FALSE(ai.firstCoverArrivalPending());

  // The player stands up to aim and is exposed: the bursts (each a stretch of shooting fed by the
  // clip's shot events, then a pause or a run to cover) hurt him through the player side, two points a
  // pellet, with the blood effect stuck to his body.
  TouchInput::SetButtonDown("Zoom");
  int bursts = 0;
  AIState last = ai.currentState;
  const int ammoBefore = ai.ammo();
  bool faced = false;
  Node* blood = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (ai.currentState == AIState::Shooting && last != AIState::Shooting) ++bursts;
        if (last == AIState::Shooting && ai.currentState != AIState::Shooting) {
          EXPECT_FLOAT_EQ(ai.shootingTimer, 0) << "the burst ended at its drawn length";
        }
        last = ai.currentState;
        Vec3 toPlayer = PlayerBody().transform.position() - Pos(ai);
        toPlayer.y = 0;
        if (ai.currentState == AIState::Shooting && Vec3::Angle(ai.transform().forward(), toPlayer) < 5) faced = true;
        for (size_t i = 0; i < PlayerBody().childCount() && !blood; ++i) {
          Node* child = PlayerBody().child(i);
          if (child->activeSelf() && child->name.rfind("PlayerBloodFX", 0) == 0) blood = child;
        }
        return side_->currentHealth < side_->maxHealth && bursts >= 2;
      },
      60));
  EXPECT_TRUE(faced) << "a shooting AI turns to the player";
  EXPECT_LT(ai.ammo(), ammoBefore);
  EXPECT_NE(blood, nullptr) << "the pellet's impact shows the player's blood on his body";
  const float lost = side_->maxHealth - side_->currentHealth;
  EXPECT_FLOAT_EQ(std::fmod(lost, ai.currentWeapon()->DamageToPlayer), 0) << lost;
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(AIShooterScenario, ShotEnemiesFallAsRagdollsAndReportToTheHudBeforeTheirWaveUntilTheSecondWaveWinsTheLevel) {
  PlaceProbe();
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(waves_[0]); }, 10));
  HudMenuManager& hud = *HudMenuManager::instance;

  // The first wave's gangster takes a shot in the hips and falls; the HUD has its kill when the wave
  // counts it, and the second wave begins.
  AI& first = Enemy(0, 0);
  ArmProbe();
  const ZRDamage* zone = Shoot(first, "Hips");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->bodyPart, ZRDamage::BodyParts::Body);
  ExpectRagdoll(first, first.hitRigidBody.Get());
  ASSERT_EQ(probe_->reports.size(), 1u) << "the wave counted the kill";
  EXPECT_EQ(probe_->reports[0].hudKillsLeft, 2) << "the HUD's report came first";
  EXPECT_FALSE(probe_->reports[0].levelOver);
  EXPECT_EQ(hud.RegisteredEnemyToKill, 2);
  EXPECT_EQ(waves_[0]->details().at(std::string(EnemyKindName(first.animalId))).totalEnemiesKilled, 1);
  EXPECT_TRUE(waves_[0]->killList().empty());
  EXPECT_TRUE(waves_[1]->hasStarted());

  // The second wave is alerted when the player reaches its cover: its first man's nearest cover is up
  // on the tower, reached by the climb; on the roof he shoots down with his spine bent to the player.
  AI& climber = Enemy(1, 0);
  AI& yard = Enemy(1, 1);
  EXPECT_TRUE(climber.node().activeSelf());
  EXPECT_TRUE(yard.node().activeSelf());
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(waves_[1]); }, 15));
  EXPECT_TRUE(climber.alerted());
  EXPECT_TRUE(yard.alerted());
  Node* roof = climber.coverPoints[1].Get();
  ASSERT_TRUE(Nearer(climber, 1, 0)) << "the roof is nearer than the yard's far corner";
  ASSERT_TRUE(Nearer(yard, 0, 1));
  // Both run to their nearest cover and open fire on arrival.
  bool climbed = false;
  bool yardArrived = false;
  Vec3 yardFirstShot;
  ASSERT_TRUE(RunUntil(
      [&] {
        climbed = climbed || (climber.jumping() && Playing(climber, "Climb"));
        if (!yardArrived && yard.currentState == AIState::Shooting) {
          yardArrived = true;
          yardFirstShot = Pos(yard);
        }
        return climber.currentState == AIState::Shooting && yardArrived;
      },
      15));
  EXPECT_TRUE(climbed);
  ASSERT_FALSE(climber.usedCoverPoints().empty());
  EXPECT_EQ(climber.usedCoverPoints()[0].Get(), roof);
  EXPECT_LT(Flat(Pos(climber), roof->transform.position()), 0.5f);
  EXPECT_NEAR(Pos(climber).y, content::kDesertTowerHeight, 0.3f);
  ASSERT_FALSE(yard.usedCoverPoints().empty());
  EXPECT_EQ(yard.usedCoverPoints()[0].Get(), yard.coverPoints[0].Get());
  EXPECT_LT(Flat(yardFirstShot, yard.coverPoints[0]->transform.position()), 0.5f);
  Frames(1);
  EXPECT_TRUE(climber.animationIK->ikSpineactive) << "he stands more than a metre above the player";

  // The man in the yard falls to a head shot (double damage): his helmet is thrown off and the HUD
  // counts the head shot.
  ArmProbe();
  zone = Shoot(yard, "Head");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->bodyPart, ZRDamage::BodyParts::Head);
  EXPECT_FLOAT_EQ(zone->damageMultiplier, 2);
  RigidBody* helmet = yard.extraObjects[0].Get();
  EXPECT_FALSE(helmet->isKinematic());
  EXPECT_EQ(helmet->node().parent(), nullptr);
  EXPECT_EQ(hud.headShotCount, 1);
  ExpectRagdoll(yard, yard.hitRigidBody.Get());
  ASSERT_EQ(probe_->reports.size(), 2u);
  EXPECT_EQ(probe_->reports[1].hudKillsLeft, 1);
  EXPECT_FALSE(probe_->reports[1].levelOver);

  // The last kill, on the roof: the HUD's kill target reaches zero and wins the level before the final
  // wave counts the kill; the wave's own end of the level then changes nothing.
  ArmProbe();
  ASSERT_NE(Shoot(climber, "Hips"), nullptr);
  ExpectRagdoll(climber, climber.hitRigidBody.Get());
  ASSERT_EQ(probe_->reports.size(), 3u);
  EXPECT_EQ(probe_->reports[2].hudKillsLeft, 0);
  EXPECT_TRUE(probe_->reports[2].levelOver) << "the HUD ended the level first";
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(waves_[1]->killList().empty());
  for (const auto& [kind, counts] : waves_[1]->details()) {
    EXPECT_EQ(counts.totalEnemiesKilled, counts.totalEnemiesToKill) << kind;
  }

  Seconds(HudMenuManager::kEndDelay + 0.1);
  EXPECT_TRUE(hud.rewardMenu->activeSelf()) << "a win opens the level-end menu";
  // The dead lie 5 s and are then switched off, never destroyed.
  Seconds(AI::kDeactivateDelay);
  for (AI* dead : {&first, &yard, &climber}) EXPECT_FALSE(dead->node().activeSelf()) << dead->node().name;
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}
