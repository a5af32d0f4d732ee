// A savanna level of the real "Island" scene played with its touch controls as a person plays it: the
// fire button held through its on-screen control brings the scope up, the look pad turns the view
// until the crosshair sits on the animal's head, and letting go shoots. A head shot that kills shows
// the organ banner and counts the head shot; the last animal's shot flies the last bullet to a win,
// and the reward gauge pays the win's gold with the head-shot bonus into the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/StartupScene.h"
#include "HuntingFixture.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Ui.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/SmoothMouseLook.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

class HuntingShot : public testing_support::HuntingTest {
 protected:
  void SetUp() override {
    HuntingTest::SetUp();
    BeginSavannaLevel4();
    if (HasFatalFailure()) return;
  }
  std::vector<AnimalController*> Hunted() {
    std::vector<AnimalController*> animals = FindAllOfType<AnimalController>();
    std::erase_if(animals, [](AnimalController* a) { return a->isDummyAnimal || a->killed; });
    return animals;
  }
  static Node* Zone(AnimalController& animal, AnimalLocationDamage::BodyParts part) {
    for (AnimalLocationDamage* zone : animal.node().GetComponentsInChildren<AnimalLocationDamage>(false)) {
      if (zone->bodyPart == part) return &zone->node();
    }
    return nullptr;
  }
};

TEST_F(HuntingShot, AKillingHeadShotThroughTheScopeShowsTheBannerAndTheWinPaysItsBonus) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  ASSERT_EQ(hud->RegisteredEnemyToKill, 2);
  std::vector<AnimalController*> animals = Hunted();
  ASSERT_EQ(animals.size(), 2u);
  AnimalController* first = animals[0];
  Node* head = Zone(*first, AnimalLocationDamage::BodyParts::Head);
  ASSERT_NE(head, nullptr);
  Node* banner = &hud->organAlertImage->node();
  const int health = first->health;

  // A wounding head shot: the animal lives and the banner stays down.
  ASSERT_TRUE(ScopedShotAt(*head));
  EXPECT_LT(first->health, health) << "the shot went through the scope into the animal";
  ASSERT_FALSE(first->killed) << "a gazelle takes two shots of the record's first gun";
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(FirstPersonPlayer::instance->zoomed) << "the shot closed the scope";

  // The killing head shot: the banner, the head-shot count and, a moment later, the kill report.
  Ready();
  ASSERT_TRUE(ScopedShotAt(*head));
  ASSERT_TRUE(first->killed);
  EXPECT_FALSE(MConstants::IslastBullet) << "another animal is left: no last bullet";
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(hud->headShotCount, 1);
  Seconds(AnimalController::kKillReportDelay + 0.1);
  EXPECT_EQ(hud->RegisteredEnemyToKill, 1);
  EXPECT_FALSE(MConstants::isGameOver);

  // The last gazelle: the shot that would kill it flies the last bullet, which wins the level.
  AnimalController* last = Hunted().front();
  Node* lastHead = Zone(*last, AnimalLocationDamage::BodyParts::Head);
  ASSERT_NE(lastHead, nullptr);
  for (int shot = 0; shot < 3 && !MConstants::IslastBullet; ++shot) {
    Ready();
    ASSERT_TRUE(ScopedShotAt(*lastHead)) << shot;
  }
  ASSERT_TRUE(MConstants::IslastBullet);
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 120));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(hud->headShotCount, 1) << "the last bullet counts no organ";

  // The win's panels: the reward gauge pays the level's gold and the head-shot bonus.
  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  const int32_t gold = record.PlayerGold;
  ASSERT_TRUE(RunUntil([] { return Ui::ClickByPath("HUD/GameOverMenu/Body/RewardMeter/NoThanksButton") == ClickResult::Clicked; }, 30));
  const int32_t bonus = GameOverMenuManager::instance->HeadShotRewardMultiply;
  EXPECT_GT(bonus, 0);
  ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 10));
  const int32_t paid = MConstants::rewardGold + bonus;
  EXPECT_EQ(record.PlayerGold, gold + paid);
  EXPECT_EQ(record.LastUnlockedLevel_Mode3, 5) << "the next savanna level is open";
  EXPECT_EQ(record.currentSelectLevel_Mode3, 5);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
  auto saved = PlayerDataSerializeable::Deserialize(bytes);
  ASSERT_TRUE(saved.Ok());
  EXPECT_EQ(saved.Value().PlayerGold, gold + paid);
  EXPECT_EQ(saved.Value().LastUnlockedLevel_Mode3, 5);
  EXPECT_EQ(saved.Value().currentSelectLevel_Mode3, 5);
}

}  // namespace
