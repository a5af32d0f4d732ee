// The pause menu and the revive offer of a real campaign level, reached through the buttons on screen:
// pausing stands the level still and silent, resuming plays on, leaving sends the campaign's exit event
// and loads the menu scene without saving, retrying reloads the level; an interstitial ready at the
// pause shows a tenth of a real second later, and a leave or retry tapped around it acts once. The
// loss panel's revive button opens the offer: declining goes back to the level-end menu, accepting
// plays the revive video and the level goes on.
#include <gtest/gtest.h>

#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "levels/PauseMenuManager.h"
#include "InLevelFixture.h"

using namespace engine;
using testing_support::EventLine;

namespace {

constexpr int kLevel = 3;
constexpr const char* kPause = "HUD/Controls/PauseButton";
constexpr const char* kResume = "HUD/PauseMenu/ResumeButton";
constexpr const char* kLeave = "HUD/PauseMenu/HomeButton";
constexpr const char* kRetry = "HUD/PauseMenu/RetryButton";

class PauseMenu : public testing_support::InLevelTest {
 protected:
  // The level, with interstitials filling or not from the start.
  void Start(bool interstitials) {
    kit().SetFill(AdFormat::Interstitial, interstitials);
    Play(kLevel);
    menu_ = Ui::FindByPath("HUD/PauseMenu");
    ASSERT_NE(menu_, nullptr);
  }
  Vec3 Player() const { return walker_->transform().position(); }
  int Impressions() { return kit().impressions(AdFormat::Interstitial); }
  static std::string ExitLine() { return EventLine("level_exit_twisting" + std::to_string(kLevel)); }
  void Tap(const char* path) { ASSERT_EQ(Ui::ClickByPath(path), ClickResult::Clicked) << path; }

  Node* menu_ = nullptr;
};

}  // namespace

TEST_F(PauseMenu, PausingStandsTheLevelStillAndSilentResumingPlaysOnAndLeavingLoadsTheMenuWithoutSaving) {
  Start(false);  // no advert in the way
  ASSERT_TRUE(RunUntil([&] { return walker_->isWalking(); }, 5)) << "the player walks to his first cover";
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  ASSERT_NE(holder, nullptr);
  const int gold = holder->playerData.PlayerGold;

  Tap(kPause);
  EXPECT_TRUE(menu_->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), PauseMenuManager::kPausedTimeScale);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
  EXPECT_EQ(Count(EventLine("Game_Pause")), 1);
  const Vec3 paused = Player();
  Seconds(3);
  EXPECT_LT(Vec3::Distance(Player(), paused), 0.05f) << "the walk all but stops";
  EXPECT_EQ(Impressions(), 0);

  Tap(kResume);
  EXPECT_FALSE(menu_->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
  Seconds(0.5);
  EXPECT_GT(Vec3::Distance(Player(), paused), 0.5f) << "the walk goes on";

  Tap(kPause);
  Tap(kLeave);
  EXPECT_TRUE(Ui::FindByPath("HUD/Loading")->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(LevelsManager::instance->handles.empty()) << "the enemy templates are released at once";
  EXPECT_EQ(Count(ExitLine()), 1);
  EXPECT_TRUE(RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 3));
  EXPECT_EQ(holder->playerData.PlayerGold, gold) << "the level's gold is dropped";
  EXPECT_EQ(holder->playerData.currentSelectLevel, 1);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(PauseMenu, ResumingWithTheSoundOffKeepsTheGameMuted) {
  Start(false);
  PlayerDataController::Instance->playerData.isSoundOn = false;
  Tap(kPause);
  Tap(kResume);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
}

TEST_F(PauseMenu, AnInterstitialReadyAtThePauseShowsATenthOfARealSecondLaterAndALeaveDuringItActsOnce) {
  Start(true);
  ASSERT_TRUE(RunUntil([&] { return kit().IsInterstitialReady(); }, 5));
  Tap(kPause);
  const double pausedAt = host().clock().unscaledTime;
  ASSERT_TRUE(RunUntil([&] { return Impressions() == 1; }, 1)) << "not a tenth of a second of game time";
  EXPECT_NEAR(host().clock().unscaledTime - pausedAt, PauseMenuManager::kPauseAdDelay, 1.0 / 60 + 1e-6);
  ASSERT_TRUE(kit().showingFullscreen());

  // A tap, and another on the same button while the advert is still up.
  Tap(kLeave);
  Frames(1);
  Tap(kLeave);
  Tap(kRetry);
  Tap(kResume);
  EXPECT_TRUE(menu_->activeSelf()) << "play does not go on while the level is left";
  EXPECT_EQ(Count(ExitLine()), 1);
  ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 3));
  EXPECT_EQ(Count(ExitLine()), 1);
  EXPECT_EQ(Impressions(), 1);
}

TEST_F(PauseMenu, ALeaveBeforeTheAdvertIsDueDropsIt) {
  Start(true);
  ASSERT_TRUE(RunUntil([&] { return kit().IsInterstitialReady(); }, 5));
  Tap(kPause);
  Tap(kLeave);
  ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 3));
  EXPECT_EQ(Impressions(), 0) << "no advert over the loading overlay";
  EXPECT_EQ(Count(ExitLine()), 1);
}

TEST_F(PauseMenu, RetryReloadsTheLevelAtOnceAndALeaveTappedWithItDoesNothing) {
  Start(false);
  Tap(kPause);
  const Ref<HudMenuManager> before(HudMenuManager::instance.Get());
  const size_t loaded = LevelsManager::instance->handles.size();
  ASSERT_GT(loaded, 0u);
  Tap(kRetry);
  Tap(kLeave);
  EXPECT_TRUE(Ui::FindByPath("HUD/Loading")->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(LevelsManager::instance->handles.size(), loaded) << "the leave released nothing";
  EXPECT_EQ(Count(ExitLine()), 0);
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), "Desert01");
  EXPECT_FALSE(before) << "the level's scene was loaded again";
  ASSERT_NE(HudMenuManager::instance.Get(), nullptr);
  EXPECT_FALSE(Ui::FindByPath("HUD/PauseMenu")->activeSelf());
  EXPECT_EQ(MConstants::CurrentLevelNumber, kLevel);
  Seconds(3);
  EXPECT_EQ(Scenes::ActiveName(), "Desert01") << "no leave is left pending";
  EXPECT_EQ(Count(EventLine("level_start" + std::to_string(kLevel))), 2);
}

TEST_F(PauseMenu, TheLossPanelsReviveOfferIsDeclinedBackToTheMenuOrAcceptedForAVideoThatPlaysOn) {
  Start(false);  // no interstitial at the level's end
  side_->TakeDamage(side_->maxHealth);
  Node* failPanel = Ui::FindByPath("HUD/GameOverMenu/Body/FailUI");
  ASSERT_TRUE(RunUntil([&] { return failPanel->activeInHierarchy(); }, 3));
  Node* offer = Ui::FindByPath("HUD/ReviveMenu");
  ASSERT_NE(offer, nullptr);

  Tap("HUD/GameOverMenu/Body/FailUI/ReviveButton");
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f) << "the game stands while the offer is open";
  EXPECT_FALSE(kit().showingFullscreen()) << "no video before it is accepted";
  Tap("HUD/ReviveMenu/DeclineButton");
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(failPanel->activeInHierarchy()) << "back to the level-end menu";

  Tap("HUD/GameOverMenu/Body/FailUI/ReviveButton");
  Tap("HUD/ReviveMenu/AcceptButton");
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(kit().showingFullscreen()) << "the revive video";
  EXPECT_TRUE(MConstants::isGameOver) << "the offer revives nothing itself";
  ASSERT_TRUE(RunUntil([] { return !MConstants::isGameOver; }, 10));
  EXPECT_FALSE(HudMenuManager::instance->gameOverMenu->activeSelf());
  EXPECT_FLOAT_EQ(side_->currentHealth, side_->maxHealth);
  EXPECT_EQ(Count(EventLine("RD_Revive")), 1);

  // Play goes on to a win.
  for (ZRWave* wave : waves_) {
    ASSERT_TRUE(RunUntil([&] {
      KeepPlayerAlive();
      return InCoverOf(wave);
    }, 30));
    Clear(wave);
  }
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
}
