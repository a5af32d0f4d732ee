// The autoplayer in the real hunting scenes: at night it switches the thermal view on before it
// brings the scope up, with both guns empty it gives the level up from the out-of-ammunition dialog and leaves
// the loss for the menu, and a machine-gun post firing at it is shot down before the animals (one that
// does not see it, after them).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Autoplayer.h"
#include "content/ContentFixture.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/FOVDetection.h"
#include "enemies/MachineGunCtrl.h"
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
  // The startup scene runs for one frame before the mode and level are set, and the hunting scene
  // is loaded last, so that it is built with those values. Calling this again within a test adds
  // the same player_ object, not a fresh one.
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

// Watches the whole level and counts the samples with the scope up, and among them those without
// the thermal view. The first count must be above zero, or a zero in the second would prove
// nothing.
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
  // Each shot's closing scope calls for a new switch-on before the next, so 3 shots need at least
  // 3.
  EXPECT_GE(player_->counters().thermal, player_->counters().shots) << "each closing scope takes the view away";
}

TEST_F(AutoplayerHunt, WithEmptyGunsItGivesTheLevelUpAndLeavesTheLossForTheMenu) {
  Start("Island", Mode::MODE3_Savanna, 2);
  // The guns are emptied only once the level is running, so the loss comes from play and not from
  // the start.
  ASSERT_TRUE(RunUntil([] { return MConstants::StartTimer && MConstants::isGameStarted; }, 5)) << "the briefing is begun";
  FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get();
  ASSERT_NE(slots, nullptr);
  for (int32_t id : {slots->Gun1, slots->Gun2}) {
    FirstPersonWeapon* gun = slots->Gun(id);
    // Both counts go to zero in both guns, so that neither a reload nor a change of gun can give a
    // shot; the shots counter below relies on this.
    gun->ammo = 0;
    gun->bulletsLeft = 0;
  }
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 10));
  EXPECT_FALSE(MConstants::isPlayerWin);
  // Checked before the wait for the menu scene, while the level's own HUD is still in place.
  EXPECT_FALSE(HudMenuManager::instance->outOfAmmoDialouge->activeSelf());
  EXPECT_EQ(player_->counters().shots, 0);
  ASSERT_TRUE(RunUntil([this] { return host().ActiveScene().name() == "UIScene"; }, 20));
}

// Plays the same level twice with only the gunner's direction changed, so the difference in what
// is hurt first can be put down to whether the post sees the player.
TEST_F(AutoplayerHunt, APostFiringAtItIsShotDownFirstAndOneThatDoesNotSeeItAfterTheAnimals) {
  for (const bool turnedAway : {false, true}) {
    SCOPED_TRACE(turnedAway ? "turned away" : "watching the spawn point");
    Start("Island", Mode::MODE3_Savanna, 8);
    std::vector<MachineGunCtrl*> posts = FindAllOfType<MachineGunCtrl>();
    ASSERT_EQ(posts.size(), 1u);
    MachineGunCtrl& post = *posts.front();
    const float postHealth = post.health;
    if (turnedAway) {
      Node& gunner = post.FOVDetection->node();
      // Aims at the player's position mirrored through the gunner: with the gunner at x = 10 and
      // the player at x = 4, the target is 2 * 10 - 4 = 16, directly away from the player.
      gunner.transform.LookAt(gunner.transform.position() * 2 - FirstPersonPlayer::instance->transform().position());
    }
    bool animalHurtFirst = false;
    bool postHurtFirst = false;
    ASSERT_TRUE(RunUntil([&] {
      const bool postHurt = post.health < postHealth;
      bool animalHurt = false;
      // Dummy animals are left out, so damage to one does not count as an animal hurt.
      for (AnimalController* a : FindAllOfType<AnimalController>()) animalHurt |= !a->isDummyAnimal && a->health < a->_fullHealth;
      // The first sample in which just one side is hurt decides the order, and later damage no
      // longer changes it. A sample that shows both hurt sets neither flag.
      if (!animalHurtFirst && !postHurtFirst) {
        animalHurtFirst = animalHurt && !postHurt;
        postHurtFirst = postHurt && !animalHurt;
      }
      return MConstants::isGameOver;
    }, 300));
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_EQ(postHurtFirst, !turnedAway);
    EXPECT_EQ(animalHurtFirst, turnedAway);
    // The hit count must be zero exactly in the turned-away run, which confirms that the turn kept
    // the post from hitting and that the watching post did hit.
    EXPECT_EQ(post.FOVDetection->hits() == 0, turnedAway);
  }
}

}  // namespace
