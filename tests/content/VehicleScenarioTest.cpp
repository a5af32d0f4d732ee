// The props and vehicles of the campaign waves on the real scenes: a barrel shot by the player's gun
// sets off its neighbour in turn and kills the enemies by it; a hurdle shot by the machine gun breaks
// piece by piece; a jeep drives up to the player's cover, stops within reach and lets its riders off,
// who join the wave's fight; a jeep gunner drives his spline to its stop point, fires at the player at
// his rate and falls off when an explosion catches him.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/CampaignPlan.h"
#include "content/VehicleContent.h"
#include "core/MConstants.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ExplosionBarrel.h"
#include "enemies/JeepCTRL.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRJeepController.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/SplineFollower.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Label.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRHurdleBreaker.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"
#include "ContentFixture.h"

using namespace engine;
using AI = EnhancedAIShooterWithHealth;

namespace {

// The environment scene of a campaign level: chapters take the four scenes in turn.
const char* SceneOf(int level) {
  static const char* const kScenes[] = {"Desert01", "BeachSide", "City", "OilExtraction"};
  return kScenes[((level - 1) / content::kLevelsPerChapter) % 4];
}

class VehicleScenario : public testing_support::ContentTest {
 protected:
  void TearDown() override {
    TouchInput::SetButtonUp("Zoom");
    ContentTest::TearDown();
  }
  void Play(int level) {
    Random::Seed(91);
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(SceneOf(level));
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    waves_ = LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>();
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_TRUE(side_ && side_->followWayPoints && side_->zRCrossHairController);
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 2));
  }
  bool Loaded() const {
    for (const ZRWave* wave : waves_) {
      for (const auto& point : wave->enemiesToSpawnArray) {
        if (!point || !point->instantiatedEnemy()) return false;
      }
    }
    return true;
  }
  static AI& EnemyOf(const CreateEnemy& point) { return *point.instantiatedEnemy()->GetComponent<AI>(); }
  std::vector<AI*> Enemies(const ZRWave* wave, bool riders) const {
    std::vector<AI*> out;
    for (const auto& point : wave->enemiesToSpawnArray) {
      if (point->isStaticEnemy == riders) out.push_back(&EnemyOf(*point));
    }
    return out;
  }
  bool InCoverOf(const ZRWave* wave) const {
    const FollowWayPoints& walker = *side_->followWayPoints;
    return walker.currentWave.Get() == wave && !walker.isWalking() && side_->zRCrossHairController->enemy;
  }
  Vec3 PlayerAt() const { return side_->followWayPoints->transform().position(); }
  void Kill(AI& ai) {
    ai.TakeDamage(1000, ai.transform().position(), false);
    Frames(1);
  }
  // Every wave before `last` cleared as the player's shots would, then the player in `last`'s cover.
  void ReachCoverOf(const ZRWave* last) {
    for (ZRWave* wave : waves_) {
      ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave); }, 30));
      if (wave == last) return;
      for (const auto& point : wave->enemiesToSpawnArray) Kill(EnemyOf(*point));
    }
  }
  // The machine gun held on `target`: the crosshair follows it and the gun fires every 0.1 s after the
  // first second, until `done` holds.
  void HoldMachineGunOn(Node& target, const std::function<bool()>& done, double maxSeconds) {
    WeaponController& weapons = *side_->weaponController;
    weapons.SelectWeapon(weapons.machineGunIndex);
    Frames(1);
    side_->zRCrossHairController->SetEnemy(&target, true);
    TouchInput::SetButtonDown("Zoom");
    ASSERT_TRUE(RunUntil(done, maxSeconds));
    TouchInput::SetButtonUp("Zoom");
  }
  ZRWeapon& CurrentWeapon() { return *side_->weaponController->currentWeapon; }

  std::vector<ZRWave*> waves_;
  ZrPlayerUIController* side_ = nullptr;
};

}  // namespace

TEST_F(VehicleScenario, OneShotOnABarrelSetsOffTheChainThatKillsTheEnemiesByIt) {
  const int level = 3;
  ASSERT_EQ(content::PlanCampaignLevel(level).waves.back().props.barrels.size(), 2u);
  Play(level);
  ZRWave* last = waves_.back();
  ReachCoverOf(last);
  std::vector<ExplosionBarrel*> barrels = last->node().GetComponentsInChildren<ExplosionBarrel>();
  ASSERT_EQ(barrels.size(), 2u);
  ExplosionBarrel& first = *barrels[0];
  ExplosionBarrel& second = *barrels[1];
  Node& drum = *first.node().FindDeep("Drum");
  Node* lid = first.explosionEffect->FindDeep("Lid");
  ASSERT_NE(lid, nullptr);
  const int killsLeft = HudMenuManager::instance->RegisteredEnemyToKill;

  HoldMachineGunOn(drum, [&] { return first.isBurning(); }, 3);
  EXPECT_EQ(CurrentWeapon().lastHit().collider->node().parent(), &first.node()) << "the gun's shot lit it";
  EXPECT_FALSE(second.isBurning());
  const double lit = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return !first.node().activeSelf(); }, first.explosionWaitTime + 0.5));
  EXPECT_NEAR(host().clock().time - lit, first.explosionWaitTime, 0.1);

  // Its blast killed the enemies whose bodies it reached and set the second barrel burning.
  const Vec3 blast = first.transform().position();
  int killed = 0;
  for (AI* ai : Enemies(last, false)) {
    if (Vec3::Distance(ai->chestBoneTransform->transform.position(), blast) < first.explosionRadius - 0.5f) {
      EXPECT_TRUE(ai->killed) << ai->node().name;
    }
    killed += ai->killed ? 1 : 0;
  }
  EXPECT_GT(killed, 0);
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, killsLeft - killed) << "each one a kill report";
  EXPECT_TRUE(second.isBurning()) << "caught in the blast";
  Node* explosion = first.explosionEffect.Get();
  ASSERT_NE(explosion, nullptr);
  EXPECT_TRUE(explosion->activeSelf() && explosion->parent() == nullptr) << "the explosion stays where it was";
  // The explosion's animation breaks the barrel apart: the lid is cut loose and thrown up and away.
  ASSERT_TRUE(RunUntil([&] { return lid->parent() == nullptr; }, 0.5));
  Frames(2);
  EXPECT_GT(lid->GetComponent<RigidBody>()->velocity().y, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !second.node().activeSelf(); }, second.explosionWaitTime + 0.5));
}

TEST_F(VehicleScenario, AHurdleShotByTheMachineGunBreaksPieceByPiece) {
  const int level = 2;
  ASSERT_FALSE(content::PlanCampaignLevel(level).waves[0].props.hurdles.empty());
  Play(level);
  ZRWave* first = waves_.front();
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(first); }, 30));
  std::vector<ZRHurdleBreaker*> hurdles = first->node().GetComponentsInChildren<ZRHurdleBreaker>();
  ASSERT_EQ(hurdles.size(), 1u) << "the marker put one of the level manager's hurdles in its place";
  ZRHurdleBreaker& hurdle = *hurdles[0];
  ASSERT_EQ(hurdle.pieces.size(), 3u);
  ASSERT_FLOAT_EQ(hurdle.currentHealth, 100);
  Node& intact = *hurdle.actualHurdle;
  // The health at which each piece came off, read as the hits land.
  std::vector<float> brokeAt(hurdle.pieces.size(), -1);
  HoldMachineGunOn(intact, [&] {
    for (size_t i = 0; i < hurdle.pieces.size(); ++i) {
      if (brokeAt[i] < 0 && !hurdle.pieces[i]->GetComponent<RigidBody>()->isKinematic()) brokeAt[i] = hurdle.currentHealth;
    }
    return brokeAt.back() >= 0;
  }, 5);
  EXPECT_FALSE(intact.activeSelf());
  EXPECT_TRUE(hurdle.expectedHurdle->activeSelf()) << "the breakable model from the first hit on";
  EXPECT_EQ(brokeAt, (std::vector<float>{80, 60, 30})) << "the third piece only once health is below 39.999996";
}

TEST_F(VehicleScenario, AJeepDrivesUpToThePlayersCoverAndLetsItsRidersOffToFight) {
  const int level = 24;
  const content::CampaignLevelPlan plan = content::PlanCampaignLevel(level);
  ASSERT_EQ(plan.waves[1].props.riders.size(), 2u);
  Play(level);
  ZRWave* wave = waves_[1];
  std::vector<JeepCTRL*> jeeps = wave->node().GetComponentsInChildren<JeepCTRL>(true);
  ASSERT_EQ(jeeps.size(), 1u);
  JeepCTRL& jeep = *jeeps[0];
  std::vector<AI*> riders = Enemies(wave, true);
  ASSERT_EQ(riders.size(), 2u);
  for (AI* rider : riders) {
    EXPECT_FALSE(rider->node().activeInHierarchy()) << "riding the jeep, out of play";
    EXPECT_TRUE(rider->node().IsChildOf(jeep.node()));
  }
  const int killTarget = HudMenuManager::instance->RegisteredEnemyToKill;
  int planned = 0;
  for (const auto& w : plan.waves) planned += static_cast<int>(w.enemies.size() + w.props.riders.size());
  EXPECT_EQ(killTarget, planned) << "the riders count toward the kill target";

  ReachCoverOf(wave);
  ASSERT_TRUE(jeep.node().activeInHierarchy()) << "it comes once the player has taken the cover";
  const double shown = host().clock().time;
  Label& line = *HudMenuManager::instance->textWave;
  ASSERT_TRUE(RunUntil([&] { return line.text == content::kJeepMessage; }, 1.5));
  EXPECT_NEAR(host().clock().time - shown, JeepCTRL::kHintDelay, 0.1);

  // The standing enemies fall first; the crosshair never takes a rider still on the jeep.
  for (AI* ai : Enemies(wave, false)) Kill(*ai);
  EXPECT_FALSE(side_->zRCrossHairController->enemy);

  ASSERT_TRUE(RunUntil([&] { return jeep.playerDetected(); }, 15));
  EXPECT_LT(Vec3::Distance(jeep.transform().position(), PlayerAt()), JeepCTRL::kDetectDistance);
  EXPECT_FALSE(jeep.pathTween->tween().IsActive()) << "the drive ends where it met the player";
  const double detected = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return jeep.isStoppedOrWrecked(); }, JeepCTRL::kRollOutSeconds + 0.5));
  EXPECT_NEAR(host().clock().time - detected, JeepCTRL::kRollOutSeconds, 0.1);
  EXPECT_TRUE(jeep.GetComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(jeep.MMIcon->hidden());
  for (const auto& dummy : jeep.Enemies_Dummies) EXPECT_FALSE(dummy->activeSelf());
  for (AI* rider : riders) {
    EXPECT_TRUE(rider->node().activeInHierarchy());
    EXPECT_FALSE(rider->node().IsChildOf(jeep.node())) << "off the jeep";
    EXPECT_LT(Vec3::Distance(rider->transform().position(), PlayerAt()), JeepCTRL::kDetectDistance + 3);
  }
  // Off the jeep they take the fight to the player, and the crosshair takes the nearer.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(side_->zRCrossHairController->enemy); }, 1));
  EXPECT_TRUE(side_->zRCrossHairController->enemy.Get() == riders[0]->chestBoneTransform.Get() ||
              side_->zRCrossHairController->enemy.Get() == riders[1]->chestBoneTransform.Get());
  ASSERT_TRUE(RunUntil([&] { return riders[0]->currentState == AIState::Shooting; }, 2));
  for (AI* rider : riders) Kill(*rider);
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, killTarget - static_cast<int>(plan.waves[0].enemies.size() + plan.waves[1].enemies.size() + 2));
  ASSERT_TRUE(RunUntil([&] { return waves_[2]->hasStarted(); }, 2)) << "the wave is cleared once its riders fall";
}

TEST_F(VehicleScenario, AJeepGunnerDrivesToHisStopFiresAtHisRateAndFallsOffInAnExplosion) {
  const int level = 15;
  ASSERT_TRUE(content::PlanCampaignLevel(level).waves.back().props.gunner);
  Play(level);
  ZRWave* last = waves_.back();
  std::vector<ZRJeepController*> gunners = last->node().GetComponentsInChildren<ZRJeepController>(true);
  ASSERT_EQ(gunners.size(), 1u);
  ZRJeepController& gunner = *gunners[0];
  SplineFollower& jeep = *gunner.splineController;
  ReachCoverOf(last);
  ASSERT_TRUE(gunner.node().activeInHierarchy());

  // Shots every 1 / rate seconds of game time, each one ray at the player's aim bone.
  std::vector<float> shots;
  float seen = -1;
  const Node* stop = last->node().FindDeep("StopPoint");
  ASSERT_NE(stop, nullptr);
  ASSERT_TRUE(RunUntil([&] {
    if (gunner.nextShotTime() != seen) {
      seen = gunner.nextShotTime();
      shots.push_back(Time::time());
    }
    return !jeep.follow && shots.size() >= 5;
  }, 20));
  for (size_t i = 2; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 1 / gunner.randomFireRate, 0.02f);
  Vec3 halted = jeep.transform().position();
  EXPECT_LT(Vec3::Distance(Vec3(halted.x, 0, halted.z), Vec3(stop->transform.position().x, 0, stop->transform.position().z)), 3.0f)
      << "halted in the stop trigger";
  EXPECT_GT(jeep.percent(), 0.0f);
  EXPECT_LT(jeep.percent(), 1.0f);
  // His body faces the player.
  Vec3 toPlayer = side_->playerTagetBoneTransform->transform.position() - gunner.enemyTransform->transform.position();
  toPlayer.y = 0;
  EXPECT_LT(Vec3::Angle(gunner.enemyTransform->transform.forward(), toPlayer), 2.0f);
  // His shot leaves along his aim at the player, strayed by at most his gun's spread.
  ZRAIWeapon& gun = *gunner.currentAIWeapon;
  const Vec3 muzzle = gun.firePoint->transform.position();
  EXPECT_LT(Vec3::Angle(gun.bulletParticle->transform().forward(), side_->playerTagetBoneTransform->transform.position() - muzzle),
            gun.InAccuracy * 1.5f);

  // An explosion beside him: a ragdoll off the jeep, and no more fire.
  const Vec3 blast = gunner.transform().position() + Vec3(0.5f, -0.5f, 0);
  gunner.OnDamage(blast);
  EXPECT_EQ(gunner.node().parent(), nullptr);
  EXPECT_FALSE(gunner.isShootingEnabled);
  for (const auto& body : gunner.ragdollBodies()) EXPECT_FALSE(body->isKinematic());
  jeep.Resume();  // the jeep drives on without him
  const float lastShot = gunner.nextShotTime();
  Seconds(3 / gunner.randomFireRate);
  EXPECT_EQ(gunner.nextShotTime(), lastShot);
  EXPECT_GT(Vec3::Distance(jeep.transform().position(), halted), 1.0f);
}
