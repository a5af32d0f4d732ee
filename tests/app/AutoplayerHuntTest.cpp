// The autoplayer in the real hunting scenes: at night it switches the thermal view on before it
// brings the scope up, and with both guns empty it gives the level up from the out-of-ammunition dialog and leaves
// the loss for the menu.
#include <gtest/gtest.h>

#include <memory>

#include "app/Autoplayer.h"
#include "content/ContentFixture.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

class AutoplayerHunt : public testing_support::ContentTest {
 protected:
  void Start(const char* scene, Mode mode, int level) {
    host().LoadSceneNow(content::kStartupScene);
    Frames(1);
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    host().System<InputSystem>().AddDriver(player_);
    host().LoadSceneNow(scene);
  }
  std::shared_ptr<Autoplayer> player_ = std::make_shared<Autoplayer>(1);
};

TEST_F(AutoplayerHunt, AtNightTheScopeIsOnlyEverUpInTheThermalView) {
  Start("DeadLandNight", Mode::MODE2_Yelling, 2);
  int scopedFrames = 0;
  int scopedWithoutThermal = 0;
  ASSERT_TRUE(RunUntil([&] {
    // The last bullet's camera takes the thermal view away as it starts.
    if (FirstPersonPlayer::instance->zoomed && !MConstants::IslastBullet) {
      ++scopedFrames;
      if (!MConstants::ThermalVision) ++scopedWithoutThermal;
    }
    return MConstants::isGameOver;
  }, 200));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_GT(scopedFrames, 0);
  EXPECT_EQ(scopedWithoutThermal, 0);
  EXPECT_GE(player_->counters().thermal, player_->counters().shots) << "each closing scope takes the view away";
}

TEST_F(AutoplayerHunt, WithEmptyGunsItGivesTheLevelUpAndLeavesTheLossForTheMenu) {
  Start("Island", Mode::MODE3_Savanna, 2);
  ASSERT_TRUE(RunUntil([] { return MConstants::StartTimer && MConstants::isGameStarted; }, 5)) << "the briefing is begun";
  FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get();
  ASSERT_NE(slots, nullptr);
  for (int32_t id : {slots->Gun1, slots->Gun2}) {
    FirstPersonWeapon* gun = slots->Gun(id);
    gun->ammo = 0;
    gun->bulletsLeft = 0;
  }
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 10));
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_FALSE(HudMenuManager::instance->outOfAmmoDialouge->activeSelf());
  EXPECT_EQ(player_->counters().shots, 0);
  ASSERT_TRUE(RunUntil([this] { return host().ActiveScene().name() == "UIScene"; }, 20));
}

}  // namespace
