#include <gtest/gtest.h>

#include "enemies/EnemySelfCreater.h"
#include "enemies/enemyCtrl.h"
#include "engine/Engine.h"
#include "engine/kits/MinimapItem.h"
#include "levels/LevelFixture.h"
#include "levels/SpawnerCtrl.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

class KitEnemies : public testing_support::LevelTest {
 protected:
  // A kit enemy with its minimap icon on a child, and the scene's wave sequencer.
  enemyCtrl* MakeKitEnemy() {
    Node* n = Make("KitEnemy");
    auto* ctrl = n->AddComponent<enemyCtrl>();
    icon_ = Make("Icon", Make("Body", n))->AddComponent<MinimapItem>();
    return ctrl;
  }
  MinimapItem* icon_ = nullptr;
};

TEST_F(KitEnemies, AKillReportLowersTheKillTargetAndHidesTheIconFoundInTheChildren) {
  HudMenuManager* hud = MakeHud();
  hud->RegisteredEnemyToKill = 2;
  enemyCtrl* enemy = MakeKitEnemy();
  Frames(1);
  EXPECT_EQ(enemy->MMIcon.Get(), icon_);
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
  enemy->EnemyKilledInWave();
  EXPECT_EQ(hud->RegisteredEnemyToKill, 2);
  EXPECT_TRUE(log_.Contains("no wave sequencer"));
}

TEST_F(KitEnemies, ASelfCreatorCopiesItsEnemyOneMetreAboveItselfOnItsFirstFrame) {
  Node* enemy = host().AssetScene().CreateNode("Raider");
  Node* point = Make("Point");
  point->transform.SetPositionAndRotation({4, 2, -3}, Quat::Euler(0, 90, 0));
  point->AddComponent<EnemySelfCreater>()->enemy = enemy;
  EXPECT_EQ(host().FindNode("Raider (copy)"), nullptr);
  Frames(1);
  Node* copy = host().FindNode("Raider (copy)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform.position(), Vec3(4, 3, -3));
  EXPECT_LT(Quat::Angle(copy->transform.rotation(), Quat::Euler(0, 90, 0)), 0.01f);

  Make("Empty")->AddComponent<EnemySelfCreater>();
  Frames(1);
  EXPECT_TRUE(log_.Contains("has no enemy to create"));
}

}  // namespace
