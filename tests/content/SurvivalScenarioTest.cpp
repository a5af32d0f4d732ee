// The survival mode on the real "Survival" scene.
#include <gtest/gtest.h>

#include "SurvivalFixture.h"
#include "engine/Log.h"
#include "levels/SurvivalLevel.h"
#include "player/first_person/FirstPersonWeapon.h"

using namespace engine;

namespace {

using testing_support::SurvivalTest;

TEST_F(SurvivalTest, TheRingRunsItsFiveStagesInTurnAndBackToTheFirstRefillingTheGunAtEachPoint) {
  QuietScene();
  ASSERT_EQ(Ring().currentSurvivalLevel, 0);
  ASSERT_EQ(static_cast<int>(Alive().size()), 3);
  EXPECT_EQ(Hud().RegisteredEnemyToKill, 3);
  std::vector<int> stages;
  for (int pass = 0; pass < 5; ++pass) {
    FirstPersonWeapon* gun = FirstPersonWeapon::instance.Get();
    ASSERT_NE(gun, nullptr);
    gun->ammo = 3;
    gun->maxAmmo = 90;
    KillAnimals();
    Frames(1);
    ASSERT_TRUE(ArriveAtNextStage()) << "pass " << pass;
    stages.push_back(Ring().currentSurvivalLevel);
    EXPECT_EQ(FirstPersonWeapon::instance->ammo, 20) << "pass " << pass;
    EXPECT_EQ(FirstPersonWeapon::instance->maxAmmo, 20) << "pass " << pass;
    const SurvivalLevel* stage = Ring().survivalLevels[static_cast<size_t>(Ring().currentSurvivalLevel)].Get();
    EXPECT_EQ(Hud().RegisteredEnemyToKill, stage->RegisterEnemyToKill);
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(Hud().killCount, 3 + 3 + 3 + 4 + 4);
  EXPECT_FALSE(MConstants::isGameOver);
}

}  // namespace
