#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/LevelEndContent.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Storage.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "menus/RewardGageSystem.h"
#include "player/LookAt.h"
#include "player/movebullet.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kScene = "LevelEndContentTest";

// A gameplay scene with the HUD and the level-end menu as the content builds it; until the item
// reward panel exists a win opens the level-end menu directly.
void BuildScene(engine::Scene& scene) {
  engine::Node* root = scene.CreateNode("HUD");
  root->AddComponent<engine::AudioSource>()->playOnEnable = false;
  auto* hud = root->AddComponent<HudMenuManager>();
  hud->playerDataTemplate = engine::Assets::Template(content::kPlayerDataTemplate);
  hud->loading = scene.CreateNode("Loading", root);
  hud->loading->SetActive(false);
  content::BuildLevelEndMenu(scene, *root, *hud);
  hud->rewardMenu = hud->gameOverMenu;
}

class LevelEndContent : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    if (!engine::SceneRegistry::Find(kScene)) engine::SceneRegistry::Register(kScene, &BuildScene);
  }
};

TEST_F(LevelEndContent, ALastKillOpensTheGaugeAndNoThanksPaysOnceSavesAndLoadsTheMenuScene) {
  MConstants::CurrentLevelNumber = 7;
  host().LoadSceneNow(kScene);
  Seconds(1.1);
  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  record.LastUnlockedLevel_Mode1 = 7;
  record.currentSelectLevel = 7;
  const int gold = record.PlayerGold;
  HudMenuManager& hud = *HudMenuManager::instance;
  hud.RegisteredEnemyToKill = 1;
  hud.headShotCount = 2;
  hud.EnemyKilled();
  ASSERT_TRUE(RunUntil([] { return GameOverMenuManager::instance && GameOverMenuManager::instance->isActiveAndEnabled(); }, 1.5));
  EXPECT_EQ(record.currentSelectLevel, 8);
  auto* gauge = engine::FindFirstOfType<RewardGageSystem>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->earnedCoins, 120);
  Frames(5);  // the needle swings
  EXPECT_EQ(engine::Ui::FindByPath("WatchVideoButton/Coins")->GetComponent<engine::Label>()->text,
            std::to_string(gauge->GetRewardCoins()));

  EXPECT_EQ(engine::Ui::ClickByPath("RewardMeter/NoThanksButton"), engine::ClickResult::Clicked);
  EXPECT_EQ(engine::Ui::ClickByPath("RewardMeter/NoThanksButton"), engine::ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "UIScene"; }, 6));
  PlayerDataSerializeable& after = PlayerDataController::Instance->playerData;
  EXPECT_EQ(after.PlayerGold, gold + 120);
  EXPECT_EQ(after.currentSelectLevel, 8);
  EXPECT_EQ(after.LastUnlockedLevel_Mode1, 8);
}

TEST_F(LevelEndContent, TheLastBulletCameraCarriesABulletWithItsCameraClipAndOneVariantPerWeapon) {
  engine::Node* templ = engine::Assets::Template(content::kLastBulletTemplate);
  ASSERT_NE(templ, nullptr);
  auto* aim = templ->GetComponent<LookAt>();
  ASSERT_NE(aim, nullptr);
  ASSERT_FALSE(aim->Lastbullet->activeSelf());
  movebullet* bullet = aim->Bullet();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->bullets.size(), static_cast<size_t>(content::kLastBulletVariants));
  EXPECT_EQ(bullet->bulletSparks.size(), static_cast<size_t>(content::kLastBulletVariants));
  EXPECT_EQ(bullet->dummyGuns.size(), static_cast<size_t>(content::kLastBulletVariants));
  EXPECT_GT(bullet->Cam1->GetComponent<engine::Animation>()->GetClipLength(movebullet::kZoomOutClip), 0);
  EXPECT_TRUE(bullet->Cam1->IsChildOf(*aim->Lastbullet));
  EXPECT_TRUE(bullet->bloodParticles && bullet->bulletMesh && bullet->bulletHitSound);
}

}  // namespace
