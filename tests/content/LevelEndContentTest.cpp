#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/LevelEndContent.h"
#include "content/PlayerRigTemplate.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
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
#include "player/WeaponController.h"
#include "player/movebullet.h"
#include "ContentFixture.h"
#include "LevelEndTestScene.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kScene = "LevelEndContentTest";

class LevelEndContent : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The scene registry outlives a single test, so the scene is registered only when an earlier
    // test in the same process has not done it.
    if (!engine::SceneRegistry::Find(kScene)) engine::SceneRegistry::Register(kScene, &testing_support::BuildLevelEndTestScene);
  }
};

TEST_F(LevelEndContent, ALastKillOpensTheGaugeAndNoThanksPaysOnceSavesAndLoadsTheMenuScene) {
  MConstants::CurrentLevelNumber = 7;
  host().LoadSceneNow(kScene);
  Seconds(1.1);
  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  // The unlocked and the selected level both match the level being played, so the win has to move
  // each of them from 7 to 8.
  record.LastUnlockedLevel_Mode1 = 7;
  record.currentSelectLevel = 7;
  const int gold = record.PlayerGold;
  HudMenuManager& hud = *HudMenuManager::instance;
  // With one enemy left on the counter, the single EnemyKilled call below is the one that ends the
  // level.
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
  // The second tap is accepted as a click as well, yet must not pay again: the gold may rise by
  // 120, not 240.
  EXPECT_EQ(engine::Ui::ClickByPath("RewardMeter/NoThanksButton"), engine::ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "UIScene"; }, 6));
  // The record is fetched through Instance again because the scene has changed since the first
  // reference was taken.
  PlayerDataSerializeable& after = PlayerDataController::Instance->playerData;
  EXPECT_EQ(after.PlayerGold, gold + 120);
  EXPECT_EQ(after.currentSelectLevel, 8);
  EXPECT_EQ(after.LastUnlockedLevel_Mode1, 8);
}

// A wave enemy that only counts the damage it takes.
class KillCamTarget : public ZREnemyMain {
  ENGINE_COMPONENT(KillCamTarget)
 public:
  float damage = 0;
  // The override replaces the base class's damage handling, so the hit is only added up. Summing
  // also means that two hits landing in the same frame would show as twice kKillDamage.
  void TakeDamage(float amount, engine::Vec3, bool) override { damage += amount; }
};

TEST_F(LevelEndContent, TheLastBulletCameraFliesTheWeaponsBulletToTheTargetAndKillsIt) {
  MConstants::CurrentLevelNumber = 7;
  host().LoadSceneNow(kScene);
  Frames(2);
  engine::Node* enemy = engine::CreateNode("Enemy");
  enemy->transform.SetPosition({0, 0, 6});
  auto* target = enemy->AddComponent<KillCamTarget>();
  engine::Node* chest = engine::CreateNode("Chest", enemy);
  chest->transform.SetLocalPosition({0, 1.3f, 0});
  // The zone passes its damage on to aIController, which is how a bullet aimed at the chest
  // reaches the counter on the parent node.
  chest->AddComponent<ZRDamage>()->aIController = target;
  // The target and the flag are set before the camera is instantiated, so the copy finds both in
  // place from its first frame.
  MConstants::LastBulletTarget = chest;
  MConstants::IslastBullet = true;

  engine::Node* templ = engine::Assets::Template(content::kLastBulletTemplate);
  ASSERT_NE(templ, nullptr);
  engine::Node* copy = engine::Instantiate(*templ, {0, 1.5f, 0}, engine::Quat::Identity());
  movebullet* bullet = copy->GetComponent<LookAt>()->Bullet();
  ASSERT_NE(bullet, nullptr);
  // Unlike the raw pointer, a Ref turns false once its object is destroyed, so it can still be
  // tested after the bullet is gone.
  const engine::Ref<movebullet> alive(bullet);
  const engine::Ref<engine::Node> camera = bullet->Cam1;
  bool clipPlayed = false;
  ASSERT_TRUE(RunUntil([&] {
    // The result is latched because the clip may have ended by the time the damage lands and the
    // wait stops.
    if (camera && camera->GetComponent<engine::Animation>()->IsPlaying(movebullet::kZoomOutClip)) clipPlayed = true;
    return target->damage > 0;
  }, 10));
  EXPECT_FLOAT_EQ(target->damage, movebullet::kKillDamage);
  EXPECT_TRUE(clipPlayed) << "the camera plays its closing clip once it leaves the bullet";
  EXPECT_EQ(camera->parent(), nullptr);
  // No wave player side: the bullet and gun of the first weapon, and only those.
  EXPECT_EQ(bullet->bulletNo(), 0);
  for (size_t i = 0; i < bullet->bullets.size(); ++i) EXPECT_EQ(bullet->bullets[i]->activeSelf(), i == 0) << i;
  EXPECT_FALSE(log_.Contains("no bullet look"));

  ASSERT_TRUE(RunUntil([] { return !MConstants::IslastBullet; }, 12)) << "the bullet finishes and clears the flag";
  Frames(1);
  EXPECT_FALSE(alive) << "and is gone";
}

TEST_F(LevelEndContent, TheLastBulletCameraHasABulletLookForEveryWeaponOfThePlayerRig) {
  // Both templates are inspected as they are, without a scene or a copy; passing true to the child
  // search includes inactive nodes.
  engine::Node* rig = engine::Assets::Template(content::kPlayerRigTemplate);
  ASSERT_NE(rig, nullptr);
  auto* weapons = rig->GetComponentInChildren<WeaponController>(true);
  ASSERT_NE(weapons, nullptr);
  // An empty weapon list would let both size comparisons below pass without proving anything.
  ASSERT_FALSE(weapons->WeaponList.empty());
  movebullet* bullet = engine::Assets::Template(content::kLastBulletTemplate)->GetComponent<LookAt>()->Bullet();
  ASSERT_NE(bullet, nullptr);
  // A weapon without its own look would fly the first weapon's bullet.
  EXPECT_GE(bullet->bullets.size(), weapons->WeaponList.size());
  EXPECT_GE(bullet->dummyGuns.size(), weapons->WeaponList.size());
}

}  // namespace
