/*
 * Plays a level to its win and checks how the bottle board on the game over menu pays out the
 * level's gold, by rewarded video or plainly. Each test calls Win, which loads the scene, ends the
 * level with one kill and hands back the active board; the test then waits on the sweep and the ad
 * before it taps. Payouts are measured as the difference from the gold saved just before the kill,
 * so Win has to run before gold_ is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "LevelEndTestScene.h"
#include "content/Content.h"
#include "content/LevelEndContent.h"
#include "content/StartupScene.h"
#include "core/PlayerDataController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/platform/AdsKit.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "menus/ZrGoRewardHandler.h"
#include "services/ServicesBootstrap.h"
#include "support/AnalyticsLines.h"

namespace {

constexpr const char* kScene = "BottleBoardTest";

class BottleBoard : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // SetUp runs for each test while the registry may still hold the scene from an earlier one, so
    // it is registered only when absent.
    if (!engine::SceneRegistry::Find(kScene)) engine::SceneRegistry::Register(kScene, &testing_support::BuildLevelEndTestScene);
    ServicesBootstrap::Ensure();
    Frames(1);
    host().System<engine::AnalyticsService>().WaitForDependencyCheck();
    Frames(1);
  }
  // Level `level` won with one headshot (110 gold); returns the board shown, if any.
  ZrGoRewardHandler* Win(int level) {
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(kScene);
    Seconds(1.1);
    // Taken before the kill, so that whatever the win pays shows up as a difference from it.
    gold_ = record().PlayerGold;
    HudMenuManager& hud = *HudMenuManager::instance;
    // With one enemy registered, the single EnemyKilled call below ends the level; the headshot
    // has to be counted before that call to be part of the reward.
    hud.RegisteredEnemyToKill = 1;
    hud.headShotCount = 1;
    hud.EnemyKilled();
    EXPECT_TRUE(RunUntil([] { return GameOverMenuManager::instance && GameOverMenuManager::instance->isActiveAndEnabled(); }, 1.5));
    for (auto& board : GameOverMenuManager::instance->rewardBoard) {
      if (board && board->node().activeInHierarchy()) return board.Get();
    }
    return nullptr;
  }
  std::string Path(const ZrGoRewardHandler& board, const std::string& child) {
    return "HUD/GameOverMenu/Body/" + board.node().name + "/" + child;
  }
  bool Tap(const std::string& path) { return engine::Ui::ClickByPath(path) == engine::ClickResult::Clicked; }
  PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }
  engine::AdsKit& ads() { return host().System<engine::AdsKit>(); }
  // A rewarded video can be shown: one is loaded and the level end's interstitial is over.
  bool VideoReady() { return ads().IsRewardedReady() && !ads().showingFullscreen(); }
  bool InMenu() { return engine::Scenes::ActiveName() == "UIScene"; }
  // Counts whole-line matches, so an event whose line merely contains this one's text is not
  // counted.
  static int Count(const std::string& event) {
    int n = 0;
    for (const std::string& line : testing_support::AnalyticsLines()) n += line == testing_support::EventLine(event);
    return n;
  }

  int32_t gold_ = 0;
};

TEST_F(BottleBoard, TheVideoStopsTheScopeBreaksItsBottleAndPaysTheShownMultiple) {
  ZrGoRewardHandler* board = Win(6);
  ASSERT_NE(board, nullptr) << "level 6 pays through a bottle board";
  EXPECT_EQ(board->node().name, "BottleBoard0");
  EXPECT_FALSE(engine::Ui::FindByPath("HUD/GameOverMenu/Body/RewardMeter")->activeSelf());
  EXPECT_EQ(record().lastRewardIndex, 1) << "the next board level shows the next board";
  EXPECT_EQ(board->levelReward, 110);
  // Waiting for a multiple of at least 3 keeps the video's payout apart from the plain 110: at 3
  // the label reads 330.
  ASSERT_TRUE(RunUntil([&] { return VideoReady() && board->currentX >= 3; }, 6)) << "the scope sweeps";
  // Multiple and bottle index are copied before the tap, so the later checks compare with what was
  // on show at that moment. The index picks both the bottle and its particle effect.
  const int32_t multiple = board->currentX;
  const int32_t bottle = board->aniamtionIndex;
  EXPECT_EQ(engine::Ui::FindByPath(Path(*board, "Reward"))->GetComponent<engine::Label>()->text,
            std::to_string(multiple * 110));

  ASSERT_TRUE(Tap(Path(*board, "WatchVideoButton")));
  ASSERT_TRUE(ads().showingFullscreen());
  EXPECT_FALSE(board->animator->enabled()) << "the scope stops where it is";
  EXPECT_FALSE(board->bottle[static_cast<size_t>(bottle)]->activeSelf());
  EXPECT_TRUE(board->particleEffects[static_cast<size_t>(bottle)]->activeSelf());
  EXPECT_FLOAT_EQ(board->scopeTransform->transform.localPosition().x,
                  board->bottle[static_cast<size_t>(bottle)]->transform.localPosition().x);
  ASSERT_TRUE(RunUntil([&] { return InMenu(); }, 15));
  // The multiple replaces the plain payout and is not added to it: at 3 the player gains 330, not
  // 440.
  EXPECT_EQ(record().PlayerGold, gold_ + multiple * 110);
  EXPECT_EQ(Count("RD_GO2x"), 1);
}

TEST_F(BottleBoard, TheLevelsGoldIsPaidOnceWhateverIsTappedWhileAVideoPlays) {
  ZrGoRewardHandler* board = Win(3);
  ASSERT_NE(board, nullptr);
  // A bottle must have been reported first, or the board would refuse the video and the taps below
  // would not overlap with it.
  ASSERT_TRUE(RunUntil([&] { return VideoReady() && board->bottleReported(); }, 6));
  ASSERT_TRUE(Tap(Path(*board, "WatchVideoButton")));
  // The player takes the plain gold while the video plays, and again; the video then ends watched.
  ASSERT_TRUE(Tap(Path(*board, "NoThanksButton")));
  ASSERT_TRUE(Tap(Path(*board, "NoThanksButton")));
  ASSERT_TRUE(RunUntil([&] { return InMenu(); }, 15));
  // Neither the second tap nor the watched video adds to this: the gain is 110, not 220, and no
  // multiple is paid.
  EXPECT_EQ(record().PlayerGold, gold_ + 110) << "the plain gold, once";
  EXPECT_EQ(Count("RD_GO2x"), 0);
}

TEST_F(BottleBoard, NoVideoIsOfferedBeforeTheScopeHasShownABottle) {
  ASSERT_NE(Win(9), nullptr);
  // An ad is ready before the silent board is tried, so its refusal can't be put down to a missing
  // video.
  ASSERT_TRUE(RunUntil([&] { return VideoReady(); }, 4));
  // A board whose sweep has reported no bottle yet: a video would pay 0 × the level's gold.
  auto* silent = engine::CreateNode("QuietBoard")->AddComponent<ZrGoRewardHandler>();
  silent->levelReward = 110;
  silent->gameOverScript = GameOverMenuManager::instance.Get();
  ASSERT_FALSE(silent->bottleReported());
  // Called directly, since this board is built by hand and has no button in the HUD to tap.
  silent->OnWatchVidoAd();
  EXPECT_FALSE(ads().showingFullscreen()) << "no video for nothing";
  // The refused attempt must not count as a started payment; the same board is asked again below
  // and has to accept.
  EXPECT_FALSE(silent->paymentStarted());
  silent->RewardsIndex(4);
  silent->OnWatchVidoAd();
  EXPECT_TRUE(ads().showingFullscreen()) << "once a bottle is under the scope the video is offered";
}

}  // namespace
