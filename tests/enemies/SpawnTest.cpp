/*
 * Exercises how enemies enter a level and how their deaths are counted. Activating a wave's node
 * makes its spawn points request templates; when a load completes some frames later, the kill
 * target, the wave's kill list and the manager's handles change together. The SpawnPoints fixture
 * builds waves inactive, so a test can set delays, failures and point fields before
 * SetActive(true) starts the loads, and Frames then steps the engine until they finish. The
 * KitEnemies tests cover enemies outside that path, which report a kill to the HUD or the wave
 * sequencer, and a creator that copies its enemy directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AIWaypointsContainer.h"
#include "enemies/CivilianController.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnemySelfCreater.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"
#include "engine/navigation/NavAgent.h"
#include "enemies/enemyCtrl.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/kits/MinimapItem.h"
#include "levels/LevelFixture.h"
#include "levels/SpawnerCtrl.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;
using AI = EnhancedAIShooterWithHealth;

// Enemy templates of the tests, by kind: a rifleman, a shotgunner and a boss that carries cover points
// of its own, and a broken one without its AI.
constexpr const char* kRifleman = "Test_Rifleman";
constexpr const char* kShotgunner = "Test_Shotgunner";
constexpr const char* kBoss = "Test_Boss";
constexpr const char* kBroken = "Test_Broken";

// Shared by the three working templates. The pistol and the single cover node act as markers: a
// test that gives a point other values can tell whether the finished enemy took them or kept what
// the template had.
void BuildShooter(Node& root) {
  auto* ai = root.AddComponent<AI>();
  ai->currentweaponType = WEAPON_TYPES::PISTOL;  // what a boss keeps
  // The cover node hangs under the root so that it belongs to the enemy and is copied with it.
  ai->coverPoints.emplace_back(root.scene()->CreateNode("OwnCover", &root));
}

// The constructor registers the templates and makes the HUD and the manager, so both exist before
// a test activates its first wave.
class SpawnPoints : public testing_support::LevelTest {
 protected:
  SpawnPoints() {
    Assets::RegisterTemplate(kRifleman, &BuildShooter);
    Assets::RegisterTemplate(kShotgunner, &BuildShooter);
    Assets::RegisterTemplate(kBoss, [](Node& root) {
      BuildShooter(root);
      // Differs from the 100 that the other templates' enemies show, so a boss whose health came
      // from the template can be recognised.
      root.GetComponent<AI>()->maxHealth = 400;
    });
    // The load of this template succeeds, but the node carries no AI. The failure therefore comes
    // while the enemy is being set up, a different path from FailLoads.
    Assets::RegisterTemplate(kBroken, [](Node&) {});
    hud_ = MakeHud();
    // Starting from zero lets a test read the kill target as the number of enemies registered so
    // far.
    hud_->RegisteredEnemyToKill = 0;
    manager_ = MakeManager(3, 0, 0, [](LevelsManager& m) {
      // The list is indexed by the numeric value of the enemy kind, so it needs a slot for each
      // kind. Kinds not assigned below, such as GANSTER5, have no template to load.
      m.targetEnemyTemplates.assign(kEnemyKindCount, "");
      m.targetEnemyTemplates[static_cast<size_t>(ENEMY_AI::GANSTER1)] = kRifleman;
      m.targetEnemyTemplates[static_cast<size_t>(ENEMY_AI::GANSTER2)] = kShotgunner;
      m.targetEnemyTemplates[static_cast<size_t>(ENEMY_AI::BOSS_GANGSTER1)] = kBoss;
      m.targetEnemyTemplates[static_cast<size_t>(ENEMY_AI::GANSTER8)] = kBroken;
    });
  }

  struct Point {
    ENEMY_AI kind;
    Vec3 at;
  };
  // A wave (inactive until Enable) with one spawn point per entry, placed and turned by its index.
  ZRWave* MakeWave(const char* name, bool start, const std::vector<Point>& points) {
    Node* n = Make(name);
    // The node stays inactive while the points are added and filled in, so no point wakes before
    // its kind and settings are in place.
    n->SetActive(false);
    auto* wave = n->AddComponent<ZRWave>();
    wave->isStartWave = start;
    for (size_t i = 0; i < points.size(); ++i) {
      Node* p = Make("Spawn" + std::to_string(i), n);
      // Each point is turned 30 degrees further than the one before, giving 0, 30 and 60 for three
      // points, so an enemy placed with another point's rotation is noticed.
      p->transform.SetPositionAndRotation(points[i].at, Quat::Euler(0, 30.0f * static_cast<float>(i), 0));
      auto* point = p->AddComponent<CreateEnemy>();
      point->enemyToCreate = points[i].kind;
      // Keeps the points from drawing a pose at random; the idle pose test turns this back on for
      // the points it chooses.
      point->randomIdleAnim = false;
    }
    return wave;
  }
  // Relies on the spawn points being the wave's only children, in the order they were passed to
  // MakeWave.
  CreateEnemy* PointOf(ZRWave* wave, size_t i) { return wave->node().child(i)->GetComponent<CreateEnemy>(); }
  // Gives null while the point has no enemy, whether the load is still pending or has failed, so
  // callers check the result before using it.
  AI* AiOf(ZRWave* wave, size_t i) {
    Node* enemy = PointOf(wave, i)->instantiatedEnemy();
    return enemy ? enemy->GetComponent<AI>() : nullptr;
  }
  // The waypoints are children of their container and are named by index, for example Patrol0 to
  // Patrol2 for a count of 3.
  AIWaypointsContainer* Points(const char* name, int count) {
    auto* c = Make(name)->AddComponent<AIWaypointsContainer>();
    for (int i = 0; i < count; ++i) c->waypoints.emplace_back(Make(std::string(name) + std::to_string(i), &c->node()));
    return c;
  }

  HudMenuManager* hud_ = nullptr;
  LevelsManager* manager_ = nullptr;
};

TEST_F(SpawnPoints, LoadsCompletingOutOfOrderEachRaiseTheKillTargetAndTheStartWaveBeginsAfterTheLast) {
  // Delays of 3, 1 and 2 frames for points 0, 1 and 2 make exactly one load complete in each
  // frame, in the order 1, 2, 0. This is why each counter must equal the number of frames run, and
  // why the kill list begins with the enemy of point 1.
  Assets::SetLoadDelayFrames(kRifleman, 3);
  Assets::SetLoadDelayFrames(kShotgunner, 1);
  Assets::SetLoadDelayFrames(kBoss, 2);
  ZRWave* wave = MakeWave("Wave1", true,
                          {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER2, {2, 0, 10}}, {ENEMY_AI::BOSS_GANGSTER1, {3, 0, 10}}});
  wave->node().SetActive(true);
  // The number to wait for is known as soon as the wave is active, before a load completes.
  // Without it the start wave could not tell that enemies are still on their way.
  EXPECT_EQ(wave->animalsToCreate, 3);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0) << "nothing exists before a load completes";

  const int expected[] = {1, 2, 3};
  for (int loaded : expected) {
    // Checked before the frame is stepped, so the last pass sees two enemies present and a wave
    // that is still waiting for the third.
    EXPECT_FALSE(wave->hasStarted()) << loaded;
    Frames(1);
    EXPECT_EQ(hud_->RegisteredEnemyToKill, loaded);
    EXPECT_EQ(wave->totalAnmalCreated, loaded);
    EXPECT_EQ(manager_->handles.size(), static_cast<size_t>(loaded));
  }
  EXPECT_TRUE(wave->caInitialWave);
  EXPECT_TRUE(wave->hasStarted()) << "the start wave begins at its first check after the third load";

  // The kill list is in completion order; each enemy stands on its point with the point's settings.
  ASSERT_EQ(wave->killList().size(), 3u);
  EXPECT_EQ(wave->killList()[0].Get(), AiOf(wave, 1));
  EXPECT_EQ(wave->killList()[1].Get(), AiOf(wave, 2));
  EXPECT_EQ(wave->killList()[2].Get(), AiOf(wave, 0));
  const ENEMY_AI kinds[] = {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2, ENEMY_AI::BOSS_GANGSTER1};
  for (size_t i = 0; i < 3; ++i) {
    AI* ai = AiOf(wave, i);
    ASSERT_NE(ai, nullptr) << i;
    EXPECT_TRUE(ai->node().activeSelf()) << i;
    EXPECT_EQ(ai->node().transform.position(), PointOf(wave, i)->transform().position()) << i;
    // Rotations are compared by the angle between them, with a small tolerance for rounding, while
    // positions must match exactly.
    EXPECT_LT(Quat::Angle(ai->node().transform.rotation(), PointOf(wave, i)->transform().rotation()), 0.01f) << i;
    EXPECT_EQ(ai->animalId, kinds[i]);
    EXPECT_EQ(ai->waveHandler.Get(), wave);
    EXPECT_EQ(ai->maxHealth, i == 2 ? 400.0f : 100.0f) << "a point that sets no health keeps the template's";
  }
  EXPECT_FALSE(log_.Contains("Failed to load the asset."));
}

TEST_F(SpawnPoints, AnEnemyOfALaterWaveIsCreatedHiddenAndStillRaisesTheKillTargetAtOnce) {
  ZRWave* later = MakeWave("Wave2", false, {{ENEMY_AI::GANSTER1, {0, 0, 20}}});
  later->node().SetActive(true);
  // No delay was set for this template, and a single frame is enough for its load to complete.
  Frames(1);
  ASSERT_NE(AiOf(later, 0), nullptr);
  EXPECT_FALSE(AiOf(later, 0)->node().activeSelf());
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
  EXPECT_EQ(later->killList().size(), 1u);
  EXPECT_FALSE(later->caInitialWave);
  EXPECT_FALSE(later->hasStarted());
}

TEST_F(SpawnPoints, AFailedLoadLeavesItsPointEmptyAndTheStartWaveBeginsWithoutIt) {
  // A failing template, and a kind the level has no template for.
  Assets::FailLoads(kShotgunner);
  ZRWave* wave = MakeWave("Wave1", true,
                          {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER2, {2, 0, 10}}, {ENEMY_AI::GANSTER5, {3, 0, 10}}});
  wave->node().SetActive(true);
  Frames(1);
  // Both causes log this message, which gives 2 for three points. The line about the missing
  // template comes from the unfilled kind.
  EXPECT_EQ(log_.Count("Failed to load the asset."), 2);
  EXPECT_TRUE(log_.Contains("no enemy template for kind GANSTER5"));
  EXPECT_EQ(PointOf(wave, 1)->instantiatedEnemy(), nullptr);
  EXPECT_EQ(PointOf(wave, 2)->instantiatedEnemy(), nullptr);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
  EXPECT_EQ(wave->totalAnmalCreated, 1);
  EXPECT_EQ(wave->killList().size(), 1u);
  // Only the load that succeeded leaves a handle for the manager to release later.
  EXPECT_EQ(manager_->handles.size(), 1u);
  EXPECT_TRUE(wave->hasStarted()) << "the wave no longer waits for the empty points";
  EXPECT_FALSE(log_.Contains("Enemy Asset F")) << "a failed load is only logged";
}

TEST_F(SpawnPoints, InALevelWithoutEnemyTemplatesEveryPointFailsAndTheStartWaveNoLongerWaits) {
  // Empties the whole list, so a kind's index lies outside it, unlike the previous test where the
  // slot existed but was unfilled.
  manager_->targetEnemyTemplates.clear();
  ZRWave* wave = MakeWave("Wave1", true, {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER2, {2, 0, 10}}});
  wave->node().SetActive(true);
  Frames(2);
  EXPECT_TRUE(log_.Contains("the level lists no enemy templates"));
  EXPECT_EQ(log_.Count("Failed to load the asset."), 2);
  EXPECT_EQ(Assets::PendingLoads(), 0);
  EXPECT_EQ(PointOf(wave, 0)->instantiatedEnemy(), nullptr);
  // The count the wave waits for ends at zero; if failed points stayed in it, the start wave would
  // never begin.
  EXPECT_EQ(wave->animalsToCreate, 0);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
  EXPECT_TRUE(wave->hasStarted());
}

TEST_F(SpawnPoints, AnEnemyThatCannotBeSetUpIsReportedAndCountsForNothing) {
  MakeFacade();
  // Hidden beforehand so that the check below can tell whether the failed set-up brought the
  // overlay back.
  hud_->tempLoading->SetActive(false);  // as once play has started
  ZRWave* wave = MakeWave("Wave1", true, {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER8, {2, 0, 10}}});
  wave->node().SetActive(true);
  Frames(1);
  EXPECT_TRUE(log_.Contains("Enemy Asset F3")) << "the analytics event carries the level number";
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1) << "the broken enemy raised nothing";
  EXPECT_EQ(wave->killList().size(), 1u);
  EXPECT_EQ(manager_->handles.size(), 1u);
  EXPECT_EQ(PointOf(wave, 1)->instantiatedEnemy(), nullptr);
  EXPECT_FALSE(hud_->tempLoading->activeSelf()) << "the loading overlay does not cover play";
  EXPECT_TRUE(wave->hasStarted());
  // The copy is searched for one frame later, which leaves room for a removal that is deferred.
  Frames(1);
  EXPECT_EQ(host().FindNode("Test_Broken (copy)"), nullptr) << "the half-made copy is gone";
}

// All points get the same settings, so a difference between the finished enemies can come only
// from their type, from their wave, or from the two fields set on point 0 alone.
TEST_F(SpawnPoints, ThePointAndItsWaveHandTheirSettingsToTheAI) {
  AIWaypointsContainer* patrol = Points("Patrol", 3);
  AIWaypointsContainer* cover = Points("Cover", 2);
  AIWaypointsContainer* escape = Points("Escape", 2);
  AIWaypointsContainer* bossCover = Points("BossCover", 1);
  Node* aimBone = Make("PlayerAimBone");
  Node* side = Make("PlayerSide");
  // The node is inactive while the aim bone is assigned, so the controller already has it when it
  // wakes. The AI's target is expected to be this bone.
  side->SetActive(false);
  side->AddComponent<ZrPlayerUIController>()->playerTagetBoneTransform = aimBone;
  side->SetActive(true);
  auto* civilian = Make("Civilian")->AddComponent<CivilianController>();
  Node* window = Make("Window");

  ZRWave* wave = MakeWave("Wave1", true, {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::BOSS_GANGSTER1, {2, 0, 10}}});
  wave->bossWayPoints = escape;
  ZRWave* other = MakeWave("Wave2", true, {{ENEMY_AI::BOSS_GANGSTER1, {3, 0, 10}}});  // no boss cover points
  wave->bossCoverPoints = bossCover;
  for (ZRWave* w : {wave, other}) {
    for (size_t i = 0; i < w->node().childCount(); ++i) {
      CreateEnemy* p = PointOf(w, i);
      p->patrolWayPoints = patrol;
      p->coverWayPoints = cover;
      p->currentweaponType = WEAPON_TYPES::SHOTGUN;
      p->maxHealth = 250;
      p->IdleAnimID = ANIMATION_ID::LAUGH;
      p->civilianController = civilian;
      p->isReserveEnemy = true;
      p->enemyType = p->enemyToCreate == ENEMY_AI::BOSS_GANGSTER1 ? EnemyType::Boss : EnemyType::Normal;
    }
  }
  // Only the normal enemy is made static and given a parent; the boss of the same wave shows that
  // neither setting spreads to its neighbour.
  PointOf(wave, 0)->isStaticEnemy = true;
  PointOf(wave, 0)->enemyParentTransform = window;
  wave->node().SetActive(true);
  other->node().SetActive(true);
  Frames(1);

  AI* normal = AiOf(wave, 0);
  AI* boss = AiOf(wave, 1);
  AI* bossWithoutCover = AiOf(other, 0);
  // Stops the test here if an enemy is missing, since the checks below dereference all three.
  ASSERT_TRUE(normal && boss && bossWithoutCover);
  for (AI* ai : {normal, boss, bossWithoutCover}) {
    EXPECT_EQ(ai->patrolPoints, patrol->waypoints);
    EXPECT_EQ(ai->maxHealth, 250.0f);
    EXPECT_EQ(ai->IdleAnimID, ANIMATION_ID::LAUGH);
    EXPECT_EQ(ai->civilianController.Get(), civilian);
    EXPECT_TRUE(ai->isReserveEnemy);
    EXPECT_EQ(ai->targetTransform.Get(), aimBone);
  }
  EXPECT_EQ(normal->enemyType, EnemyType::Normal);
  EXPECT_EQ(normal->coverPoints, cover->waypoints);
  EXPECT_EQ(normal->currentweaponType, WEAPON_TYPES::SHOTGUN);
  EXPECT_TRUE(normal->isStaticEnemy);
  EXPECT_EQ(normal->node().parent(), window);
  EXPECT_EQ(normal->node().transform.position(), Vec3(1, 0, 10)) << "parented where it stands";

  EXPECT_EQ(boss->enemyType, EnemyType::Boss);
  // A boss takes its escape and cover points from the wave. The cover points set on its own spawn
  // point are passed over, as is the shotgun.
  EXPECT_EQ(boss->escapePoints, escape->waypoints);
  EXPECT_EQ(boss->coverPoints, bossCover->waypoints);
  EXPECT_EQ(boss->currentweaponType, WEAPON_TYPES::PISTOL) << "a boss keeps its template's weapon";
  EXPECT_FALSE(boss->isStaticEnemy);
  EXPECT_EQ(boss->node().parent(), nullptr);

  // With no boss cover points on the wave, the boss does not fall back to those of its spawn
  // point; it keeps the single one from the template.
  ASSERT_EQ(bossWithoutCover->coverPoints.size(), 1u);
  EXPECT_EQ(bossWithoutCover->coverPoints[0]->name, "OwnCover") << "the template's own cover points stay";
  // The reference must lead to the copy's own child and not to the template's node, or every
  // copied boss would share one cover point.
  EXPECT_TRUE(bossWithoutCover->coverPoints[0]->IsChildOf(bossWithoutCover->node()));
  EXPECT_TRUE(bossWithoutCover->escapePoints.empty());
}

TEST_F(SpawnPoints, EachPointDrawsItsIdlePoseUnlessTheSceneSetsOne) {
  // The pairs sit on the edges of three ranges: 0 to 99, 100 to 249, and 250 to 299. For example,
  // 249 still gives LOOK_AROUND and 250 is the first to give PHONE_RIFLE.
  const std::pair<int, ANIMATION_ID> draws[] = {
      {0, ANIMATION_ID::SQAUT_RIFLE},   {99, ANIMATION_ID::SQAUT_RIFLE}, {100, ANIMATION_ID::LOOK_AROUND},
      {249, ANIMATION_ID::LOOK_AROUND}, {250, ANIMATION_ID::PHONE_RIFLE}, {299, ANIMATION_ID::PHONE_RIFLE},
  };
  for (auto [draw, pose] : draws) EXPECT_EQ(CreateEnemy::IdlePoseForDraw(draw), pose) << draw;

  // Points draw in hierarchy order when their wave wakes; the second keeps the scene's pose and draws nothing.
  ZRWave* wave = MakeWave("Wave1", true,
                          {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER1, {2, 0, 10}},
                           {ENEMY_AI::GANSTER1, {3, 0, 10}}, {ENEMY_AI::GANSTER1, {4, 0, 10}}});
  for (size_t i : {0u, 2u, 3u}) PointOf(wave, i)->randomIdleAnim = true;
  PointOf(wave, 1)->IdleAnimID = ANIMATION_ID::THREAT;
  // One number for each drawing point: 5 goes to point 0, 120 to point 2 and 260 to point 3. If
  // point 1 drew as well, it would take the 120 and point 2 would end up with PHONE_RIFLE.
  Random::PushInts({5, 120, 260});
  wave->node().SetActive(true);
  // Checked before a frame has run, because the draw belongs to the activation and not to the
  // completed load.
  EXPECT_EQ(PointOf(wave, 0)->IdleAnimID, ANIMATION_ID::SQAUT_RIFLE);
  EXPECT_EQ(PointOf(wave, 1)->IdleAnimID, ANIMATION_ID::THREAT);
  EXPECT_EQ(PointOf(wave, 2)->IdleAnimID, ANIMATION_ID::LOOK_AROUND);
  EXPECT_EQ(PointOf(wave, 3)->IdleAnimID, ANIMATION_ID::PHONE_RIFLE);
  Frames(1);
  // The pose drawn earlier reaches the AI once its enemy has been loaded.
  EXPECT_EQ(AiOf(wave, 3)->IdleAnimID, ANIMATION_ID::PHONE_RIFLE);
}

TEST_F(SpawnPoints, LeavingTheLevelReleasesEveryLoadedEnemy) {
  ZRWave* wave = MakeWave("Wave1", true, {{ENEMY_AI::GANSTER1, {1, 0, 10}}, {ENEMY_AI::GANSTER2, {2, 0, 10}}});
  wave->node().SetActive(true);
  Frames(1);
  ASSERT_EQ(manager_->handles.size(), 2u);
  Node* first = PointOf(wave, 0)->instantiatedEnemy();
  ASSERT_NE(first, nullptr);
  // A Ref turns false once its node is destroyed, which lets the test observe the removal; the raw
  // pointer must not be used after that.
  Ref<Node> firstRef = first;
  Ref<Node> secondRef = PointOf(wave, 1)->instantiatedEnemy();

  // One enemy is released through its point and the other through the manager, so both routes have
  // to clear the point's reference.
  PointOf(wave, 0)->UnloadAsset();
  EXPECT_EQ(PointOf(wave, 0)->instantiatedEnemy(), nullptr);
  manager_->ClearAllAssets();  // the same load released twice is harmless
  EXPECT_TRUE(manager_->handles.empty());
  Frames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(PointOf(wave, 1)->instantiatedEnemy(), nullptr);
}

class KitEnemies : public testing_support::LevelTest {
 protected:
  // A kit enemy with its minimap icon on a child, and the scene's wave sequencer.
  enemyCtrl* MakeKitEnemy() {
    Node* n = Make("KitEnemy");
    auto* ctrl = n->AddComponent<enemyCtrl>();
    // The icon sits two levels below the enemy, so a lookup limited to direct children would miss
    // it.
    icon_ = Make("Icon", Make("Body", n))->AddComponent<MinimapItem>();
    return ctrl;
  }
  // Overwritten by each MakeKitEnemy call, so it refers to the icon of the latest enemy.
  MinimapItem* icon_ = nullptr;
};

TEST_F(KitEnemies, AKillReportLowersTheKillTargetAndHidesTheIconFoundInTheChildren) {
  HudMenuManager* hud = MakeHud();
  hud->RegisteredEnemyToKill = 2;
  enemyCtrl* enemy = MakeKitEnemy();
  // The fixture never assigns MMIcon; the enemy has found its icon itself by the end of this
  // frame.
  Frames(1);
  EXPECT_EQ(enemy->MMIcon.Get(), icon_);
  // The method is called by its name as text, so renaming EnemyKilled would still compile but
  // break this report.
  enemy->node().CallMethod("EnemyKilled");
  EXPECT_EQ(hud->RegisteredEnemyToKill, 1);
  EXPECT_TRUE(icon_->hidden());
}

TEST_F(KitEnemies, AKillInAWaveCountsForTheSequencerAndOnlyInSurvivalForTheHud) {
  struct Case {
    Mode mode;
    int killTarget;  // after the report
    bool hidden;
  } cases[] = {{Mode::MODE1, 3, false}, {Mode::MODE3_Savanna, 3, false}, {Mode::SURVIVAL_MODE, 2, true}};
  for (const Case& c : cases) {
    MConstants::CurrentGameMode = c.mode;
    HudMenuManager* hud = MakeHud();
    hud->RegisteredEnemyToKill = 3;
    auto* spawner = Make("Spawner")->AddComponent<SpawnerCtrl>();
    enemyCtrl* enemy = MakeKitEnemy();
    Frames(1);
    enemy->EnemyKilledInWave();
    EXPECT_EQ(spawner->Count, 1);
    EXPECT_EQ(hud->RegisteredEnemyToKill, c.killTarget) << static_cast<int>(c.mode);
    EXPECT_EQ(icon_->hidden(), c.hidden) << static_cast<int>(c.mode);
    // The sequencer and the HUD are destroyed at once, so that the next case finds only the ones
    // it makes itself.
    host().DestroyNow(&spawner->node());
    host().DestroyNow(&hud->node());
  }
}

TEST_F(KitEnemies, WithoutASequencerASurvivalKillStillReachesTheHud) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  HudMenuManager* hud = MakeHud();
  hud->RegisteredEnemyToKill = 3;
  enemyCtrl* enemy = MakeKitEnemy();
  Frames(1);
  // No SpawnerCtrl exists here. Its absence is logged, and the report must go on to lower the
  // target from 3 to 2 instead of stopping there.
  enemy->EnemyKilledInWave();
  EXPECT_EQ(hud->RegisteredEnemyToKill, 2);
  EXPECT_TRUE(log_.Contains("no wave sequencer"));
}

TEST_F(KitEnemies, ASelfCreatorCopiesItsEnemyOneMetreAboveItselfOnItsFirstFrame) {
  // The original lives in the asset scene, and the creator puts a copy of it into the level, which
  // is found by the "(copy)" suffix.
  Node* enemy = host().AssetScene().CreateNode("Raider");
  Node* point = Make("Point");
  point->transform.SetPositionAndRotation({4, 2, -3}, Quat::Euler(0, 90, 0));
  point->AddComponent<EnemySelfCreater>()->enemy = enemy;
  EXPECT_EQ(host().FindNode("Raider (copy)"), nullptr);
  Frames(1);
  Node* copy = host().FindNode("Raider (copy)");
  ASSERT_NE(copy, nullptr);
  // The point's height of 2 plus one metre gives 3; the other two coordinates and the rotation are
  // the point's own.
  EXPECT_EQ(copy->transform.position(), Vec3(4, 3, -3));
  EXPECT_LT(Quat::Angle(copy->transform.rotation(), Quat::Euler(0, 90, 0)), 0.01f);

  Make("Empty")->AddComponent<EnemySelfCreater>();
  Frames(1);
  EXPECT_TRUE(log_.Contains("has no enemy to create"));
}

TEST_F(SpawnPoints, AnEnemyThatArrivesAfterItsPointIsGoneIsReleased) {
  Assets::SetLoadDelayFrames(kShotgunner, 2);
  ZRWave* wave = MakeWave("Wave1", true, {{ENEMY_AI::GANSTER2, {1, 0, 10}}});
  wave->node().SetActive(true);
  host().DestroyNow(&wave->node());
  // Three frames outlast the load delay of two, so the enemy arrives when its point no longer
  // exists. It must then leave no AI, no raised target and no handle behind.
  Frames(3);
  EXPECT_TRUE(FindAllOfType<AI>(true).empty());
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
  EXPECT_TRUE(manager_->handles.empty());
}

}  // namespace
