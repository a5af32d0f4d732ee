// The hunting HUD's touch controls on the real "Island" scene, as a person meets them: the walk
// controls are hidden for the whole sniper level (the run button stays off even when something shows
// it), the gun switch hands over the secondary gun, and the out-of-ammunition dialog's video refills
// both guns only when the video is earned.
#include <gtest/gtest.h>

#include "content/StartupScene.h"
#include "HuntingFixture.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/input/OnScreenControls.h"
#include "engine/platform/AdsKit.h"
#include "engine/ui/Ui.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

class HuntingControls : public testing_support::HuntingTest {
 protected:
  void SetUp() override {
    HuntingTest::SetUp();
    BeginSavannaLevel4();
    if (HasFatalFailure()) return;
    slots_ = FirstPersonWeaponSlots::instance.Get();
    ASSERT_NE(slots_, nullptr);
  }
  void TearDown() override {
    fingers_.LiftAll();
    HuntingTest::TearDown();
  }
  // Both guns dry: no round loaded and none in reserve.
  void EmptyBothGuns() {
    for (int32_t id : {slots_->Gun1, slots_->Gun2}) {
      FirstPersonWeapon* gun = slots_->Gun(id);
      ASSERT_NE(gun, nullptr);
      gun->ammo = 0;
      gun->bulletsLeft = 0;
    }
    slots_->CheckAllWeaponsAmmo();
    Frames(1);
  }
  bool DialogShown() {
    Node* dialog = HudMenuManager::instance->outOfAmmoDialouge.Get();
    return dialog && dialog->activeInHierarchy();
  }

  FirstPersonWeaponSlots* slots_ = nullptr;
  Fingers fingers_;
};

TEST_F(HuntingControls, TheSniperLevelHidesTheWalkControlsForGoodAndKeepsTheGunSwitch) {
  for (const char* walk : {"Forward", "Back", "Left", "Right", "Sprint", "Joystick Look X"}) {
    EXPECT_EQ(OnScreenControls::Find(walk), nullptr) << walk << " can be touched in a sniper level";
  }
  Scene& scene = host().ActiveScene();
  Node* run = scene.Find("HUD/Controls/Button-Run");
  ASSERT_NE(run, nullptr);
  run->SetActive(true);  // something shows it again: the mission hides it at the next frame
  Frames(1);
  EXPECT_FALSE(run->activeSelf());
  Node* indicator = scene.Find("HUD/ModeIndicator");
  ASSERT_NE(indicator, nullptr);
  EXPECT_FALSE(indicator->activeSelf()) << "the mode indicator hides itself in the hunting mode";

  const int primary = slots_->currentWeapon;
  EXPECT_EQ(primary, slots_->Gun1 + 1);
  ASSERT_TRUE(fingers_.Press("Select Next Weapon", Time::unscaledTime(), 0));
  Seconds(2);
  EXPECT_EQ(slots_->currentWeapon, slots_->Gun2 + 1) << "the switch hands over the secondary gun";
}

TEST_F(HuntingControls, TheDialogsVideoRefillsBothGunsOnlyWhenEarned) {
  const int32_t start1 = slots_->defaultGun1Ammo;
  const int32_t start2 = slots_->defaultGun2Ammo;
  ASSERT_GT(start1, 0);
  EmptyBothGuns();
  ASSERT_TRUE(DialogShown());

  // A skipped video grants nothing and the dialog stays, so the player can still give up.
  ASSERT_TRUE(AdsKit::Current().SetNextRewardedOutcome("skipped"));
  ASSERT_EQ(Ui::ClickByPath("HUD/OutOfAmmoDialog/RefillButton"), ClickResult::Clicked);
  Seconds(40);
  EXPECT_EQ(slots_->Gun(slots_->Gun1)->ammo, 0);
  EXPECT_TRUE(DialogShown());

  ASSERT_TRUE(AdsKit::Current().SetNextRewardedOutcome("earned"));
  ASSERT_EQ(Ui::ClickByPath("HUD/OutOfAmmoDialog/RefillButton"), ClickResult::Clicked);
  Seconds(40);
  // The gun in hand may have reloaded from its new reserve meanwhile.
  const FirstPersonWeapon* gun1 = slots_->Gun(slots_->Gun1);
  EXPECT_EQ(gun1->ammo + gun1->bulletsLeft, start1);
  EXPECT_EQ(slots_->Gun(slots_->Gun2)->ammo, start2);
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(MConstants::isGameOver);

  // Dry again: the dialog opens again and the give-up button ends the level.
  EmptyBothGuns();
  ASSERT_TRUE(DialogShown());
  ASSERT_EQ(Ui::ClickByPath("HUD/OutOfAmmoDialog/GiveUpButton"), ClickResult::Clicked);
  Frames(1);
  EXPECT_TRUE(MConstants::isGameOver);
}

}  // namespace
