// A campaign level played to its end and back to the menu: the last enemy falls to a real sniper shot
// whose last-bullet draw is fixed so the kill cam plays, the level-end menu and the reward gauge open,
// "no thanks" leaves for "UIScene", and the chapter map there shows the next level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/CampaignScenes.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/PlayerDataSerializeable.h"
#include "enemies/CreateEnemy.h"
#include "enemies/ZRDamage.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "levels/FollowWayPoints.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/WaveFixture.h"  // the static target that stands in for the enemies
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "menus/LevelUIController.h"
#include "menus/RewardGageSystem.h"
#include "player/CameraZoomInOut.h"
#include "player/LookAt.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"
#include "player/movebullet.h"
#include "StandInEnemies.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TargetDummy;

namespace {

constexpr const char* kLevelMap = "Canvas/Menus/MainMenu/Tabs/CampaignTab/LevelScroll/Viewport/Content/Level";

class LevelEndScenario : public testing_support::StandInWaveTest {
 protected:
  LevelEndScenario() : StandInWaveTest(true) {}
};

}  // namespace

TEST_F(LevelEndScenario, TheLastKillByKillCamEndsInTheMenuWithGoldPaidOnceProgressSavedAndTheNextLevelCurrent) {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->playerData.LastUnlockedLevel_Mode1, 1);
  ASSERT_EQ(holder->playerData.currentSelectLevel, 1);
  const int gold = holder->playerData.PlayerGold;

  // Every enemy but the last falls directly.
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(waves_[0]); }, 20));
  for (TargetDummy* enemy : enemies_[waves_[0]]) enemy->Kill();
  ZRWave* last = waves_.back();
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(last); }, 20));
  enemies_[last].front()->Kill();
  TargetDummy* target = enemies_[last].back();
  ASSERT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 1);
  ASSERT_FALSE(MConstants::isGameOver);

  // The last one takes a real sniper shot: "Zoom" held past the hold time, the crosshair on its zone.
  WeaponController* weapons = side_->weaponController.Get();
  ASSERT_NE(weapons, nullptr);
  ZRWeapon* sniper = weapons->WeaponList[static_cast<size_t>(weapons->currentWeaponIndex)].Get();
  ASSERT_TRUE(sniper && !sniper->isMachineGun && sniper->showLastBullet);
  TouchInput::SetButtonDown("Zoom");
  Seconds(sniper->holdTimeToFire + 0.3);
  ASSERT_TRUE(sniper->ZoomedIn);
  Camera* camera = sniper->cameraZoomInOut->camera.Get();
  UiRect* crosshair = side_->zRCrossHairController->crosshair.Get();
  ASSERT_TRUE(camera && crosshair);
  Node& zone = *target->chestBoneTransform->FindDeep("BodyZone");
  const Vec3 onScreen = camera->WorldToScreenPoint(zone.transform.position());
  ASSERT_GT(onScreen.z, 0) << "the last enemy stands in front of the camera";
  crosshair->anchoredPosition =
      onScreen.XY() - Vec2{static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2)};
  Random::PushInts({ZRWeapon::kLastBulletDrawAbove + 1});  // the draw that starts the kill cam
  TouchInput::SetButtonUp("Zoom");
  Frames(1);
  Random::ClearInjected();
  ASSERT_TRUE(MConstants::IslastBullet) << "the shot became the last bullet";
  EXPECT_EQ(MConstants::LastBulletTarget.Get(), &zone);
  EXPECT_FALSE(target->killed) << "the bullet's flight deals the kill";
  auto* killCam = FindFirstOfType<LookAt>();
  ASSERT_NE(killCam, nullptr) << "a copy of the last-bullet camera";
  Ref<movebullet> flight = killCam->Bullet();
  ASSERT_TRUE(flight);
  ASSERT_TRUE(RunUntil([&] { return flight->running(); }, 10)) << "the bullet flies";
  EXPECT_DOUBLE_EQ(host().clock().timeScale, movebullet::kFlightTimeScale);
  EXPECT_FALSE(target->killed);

  ASSERT_TRUE(RunUntil([&] { return target->killed; }, 60));
  EXPECT_TRUE(flight) << "the kill came from the flying bullet";
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);

  // First the win reward panel counts the win toward the first item reward and closes by itself;
  // then the level-end menu opens.
  Node* rewardPanel = Ui::FindByPath("HUD/RewardMenu");
  ASSERT_NE(rewardPanel, nullptr);
  ASSERT_TRUE(RunUntil([&] { return rewardPanel->activeSelf(); }, 30));
  const auto menuOpen = [] { return GameOverMenuManager::instance && GameOverMenuManager::instance->isActiveAndEnabled(); };
  EXPECT_FALSE(menuOpen()) << "the item reward comes first";
  EXPECT_EQ(KeyValueStore::Instance().GetInt("GOREWARDWEAPON2"), 1);
  const double shown = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return !rewardPanel->activeSelf(); }, 5));
  EXPECT_NEAR(host().clock().time - shown, 2.0, 0.1) << "the fill and a second to look at it";

  // The level-end menu and its gauge; "no thanks", tapped twice, pays once and leaves for the menu.
  ASSERT_TRUE(RunUntil(menuOpen, 30));
  auto* gauge = FindFirstOfType<RewardGageSystem>();
  ASSERT_NE(gauge, nullptr);
  const int earned = gauge->earnedCoins;
  EXPECT_GT(earned, 0);
  Frames(5);  // the needle swings
  EXPECT_EQ(Ui::ClickByPath("RewardMeter/NoThanksButton"), ClickResult::Clicked);
  EXPECT_EQ(Ui::ClickByPath("RewardMeter/NoThanksButton"), ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 30));
  Frames(2);
  EXPECT_FALSE(MConstants::IslastBullet) << "the next level's weapons can fire again";
  EXPECT_DOUBLE_EQ(host().clock().timeScale, 1) << "the kill cam's slow motion does not reach the menu";

  const PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  EXPECT_EQ(record.PlayerGold, gold + earned) << "paid once";
  EXPECT_EQ(record.LastUnlockedLevel_Mode1, 2);
  EXPECT_EQ(record.currentSelectLevel, 2);

  std::vector<uint8_t> bytes;
  ASSERT_FALSE(Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes).has_value());
  EXPECT_EQ(PlayerDataController::SaveFilePath(), folder_.Path() + "/GameStatebunker.Gd");
  auto saved = PlayerDataSerializeable::Deserialize(bytes);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_EQ(saved->PlayerGold, gold + earned);
  EXPECT_EQ(saved->LastUnlockedLevel_Mode1, 2);
  EXPECT_EQ(saved->currentSelectLevel, 2);

  Node* played = Ui::FindByPath(std::string(kLevelMap) + "1");
  Node* next = Ui::FindByPath(std::string(kLevelMap) + "2");
  ASSERT_TRUE(played && next);
  EXPECT_EQ(played->GetComponent<LevelUIController>()->levelState, MENU_LEVEL_STATE::COMPLETED);
  EXPECT_EQ(next->GetComponent<LevelUIController>()->levelState, MENU_LEVEL_STATE::CURRENT);
  for (const auto& line : log_.Lines()) {
    // The scenario loads its own targets, so the spawn points' complaint about templates is expected.
    if (line.text.find("lists no enemy templates") != std::string::npos) continue;
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
}
