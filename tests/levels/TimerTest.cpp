/*
 * Runs the level clock beside a HUD and a level manager, and checks what it shows, when it fails a
 * level and which shared flags it changes. Start builds the scene, lets the HUD begin play and
 * raises StartTimer last, because a starting clock clears that flag. The tests then advance game
 * time and compare the label, the clock's fields and the MConstants values. Those values are
 * static and outlive a scene, so the test that builds several scenes resets them between cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Label.h"
#include "levels/Timer.h"
#include "LevelFixture.h"

namespace {

using Mode = MConstants::GAME_MODES;

class LevelClock : public testing_support::LevelTest {
 protected:
  /// A HUD, a level manager playing level 2 of `mode` (its levels set up by `level`), a clock, and
  /// play started with the briefing closed.
  void Start(Mode mode, const std::function<void(Level&)>& level) {
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = 2;
    hud = MakeHud([this](HudMenuManager& h) {
      h.ReasonToFailText = Make("Reason", &h.node())->AddComponent<engine::Label>();
      h.ReasonToFailTime = "Time is up!";
    });
    MakeManager(3, 3, 3, [&](LevelsManager& m) {
      // All three lists get the same set-up, so a case works whichever list its mode reads.
      for (auto* list : {&m.Levels, &m.expertLevels, &m.flyingLevels}) {
        for (auto& l : *list) level(*l);
      }
    });
    engine::Node* n = Make("Clock");
    clock = n->AddComponent<Timer>();
    clock->timerLabel = Make("Time", n)->AddComponent<engine::Label>();
    Seconds(1.05);  // the HUD starts play
    ASSERT_TRUE(MConstants::isGameStarted);
    // This has to follow the wait above: the clock clears the flag when it starts, so an earlier
    // value would be lost.
    MConstants::StartTimer = true;  // the briefing closes
  }
  std::string Shown() const { return clock->timerLabel->text; }

  HudMenuManager* hud = nullptr;
  Timer* clock = nullptr;
};

TEST_F(LevelClock, ATimedLevelCountsDownAndFailsOnceWithTheReasonOfItsMode) {
  struct Case {
    Mode mode;
    const char* label;      // the HUD's fail reason line
    const char* levelFail;  // MConstants::LevelFailReason
  };
  const Case cases[] = {
      {Mode::MODE3_Savanna, "Time is up!", ""},
      {Mode::EXPERT_MODE, "", Timer::kExpertTimeUpReason},
      // The flying level is read although the current level stays empty in that mode.
      {Mode::MODE4_FLYING, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The old engine is destroyed before its successor is built. The static values and the
    // template pointer left from the old scene are cleared too, so nothing carries over into the
    // next mode.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    MConstants::ResetToInitialValues();
    holderTemplate_ = nullptr;
    Start(c.mode, [](Level& l) {
      l.isTimedMission = true;
      l.levelTime = 90;
    });
    // One frame takes the time just below 90 s, and whole seconds are cut, not rounded, so 89.98
    // reads 01 : 29.
    Frames(1);
    EXPECT_EQ(Shown(), "01 : 29") << "counting down from 01 : 30";
    // About half a second is left here: the label already reads zero but the level must go on. The
    // next 0.6 s cross the real end, and the remaining time stops at 0 without going negative.
    Seconds(89.5);
    EXPECT_FALSE(MConstants::isGameOver);
    EXPECT_EQ(Shown(), "00 : 00") << "under a second left";
    Seconds(0.6);
    EXPECT_TRUE(MConstants::isGameOver) << "90 s of game time";
    EXPECT_TRUE(MConstants::isTimeOver);
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_FLOAT_EQ(clock->tempTime, 0);
    EXPECT_EQ(hud->ReasonToFailText->text, c.label);
    EXPECT_EQ(MConstants::LevelFailReason, c.levelFail);
    Seconds(1.1);
    EXPECT_TRUE(hud->gameOverMenu->activeSelf()) << "the level-end menu opens once";
    EXPECT_EQ(Shown(), "00 : 00") << "the clock stays at the end";
  }
}

TEST_F(LevelClock, AnUntimedLevelShowsThePlayedTime) {
  Start(Mode::MODE1, [](Level&) {});
  // 75.5 s are one minute and 15 whole seconds; the half second is dropped from the label but kept
  // in the time field.
  Seconds(75.5);
  EXPECT_EQ(Shown(), "01 : 15");
  EXPECT_NEAR(clock->time, 75.5f, 0.05f);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(LevelClock, TheClockStandsBeforeTheBriefingClosesDuringTheKillCamAndNearlySoWhilePaused) {
  Start(Mode::MODE1, [](Level&) {});
  MConstants::StartTimer = false;
  Seconds(2);
  EXPECT_FLOAT_EQ(clock->time, 0) << "the briefing is still open";

  MConstants::StartTimer = true;
  MConstants::IslastBullet = true;
  Seconds(2);
  EXPECT_FLOAT_EQ(clock->time, 0) << "the last bullet is flying";

  MConstants::IslastBullet = false;
  // Ten seconds at this scale add about 0.01 s of game time, well under the limit checked below.
  host().clock().timeScale = 0.001;  // the pause menu
  host().RunSeconds(10);
  EXPECT_LT(clock->time, 0.05f);
}

TEST_F(LevelClock, ANewLevelClearsTheTimeOutAndTheStartOfTheLastOne) {
  // Both flags are left set, as a previous level could leave them, and the new clock must clear
  // them in its first frame.
  MConstants::isTimeOver = true;
  MConstants::StartTimer = true;
  Make("Clock")->AddComponent<Timer>();
  Frames(1);
  EXPECT_FALSE(MConstants::isTimeOver);
  EXPECT_FALSE(MConstants::StartTimer);
}

TEST_F(LevelClock, TheBestTimeOnlyRisesAndReadsWithoutARecord) {
  // No HUD exists yet, and with it no player record, so the fixed text comes back whatever the
  // time is.
  auto* clock = Make("Clock")->AddComponent<Timer>();
  clock->time = 200;
  EXPECT_EQ(clock->getTime(), "00:00") << "no player record";
  MakeHud();
  PlayerDataController::Instance->playerData.BestTime = 100;
  // 200 s beat the stored 100, so the call saves them and shows 3 minutes 20. The later 30 s are
  // lower, so the record stays and is what gets shown.
  EXPECT_EQ(clock->getTime(), "03 : 20");
  EXPECT_FLOAT_EQ(PlayerDataController::Instance->playerData.BestTime, 200);
  clock->time = 30;
  EXPECT_EQ(clock->getTime(), "03 : 20");
  // 3725 whole seconds are 62 minutes and 5 seconds: minutes run past 60 without turning into
  // hours.
  EXPECT_EQ(Timer::Format(3725.9f), "62 : 05");
}

}  // namespace
