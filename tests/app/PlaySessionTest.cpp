#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRDropArrow.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A campaign level that ends (won when the level number is odd) after 2 s and leaves after 3 s, or
// never ends when `endless` is set; and a menu that opens the next level after 1 s.
class FakeLevel : public Component {
  ENGINE_COMPONENT(FakeLevel)
 public:
  // Static because the scene builder creates the component, out of the test's reach. SetUp clears
  // it for the next test.
  static inline bool endless = false;
  double age = 0;
  void OnCreate() override {
    // Without this the previous level's result would still stand and the new level would count as
    // over from its first frame.
    MConstants::isGameOver = false;
    MConstants::isPlayerWin = false;
  }
  void OnFrame() override {
    age += Time::unscaledDeltaTime();
    if (endless) return;
    // The second condition lets the result be set once only.
    if (age >= 2 && !MConstants::isGameOver) {
      MConstants::isGameOver = true;
      MConstants::isPlayerWin = MConstants::CurrentLevelNumber % 2 == 1;
    }
    // Only a win moves the number on, so the menu opens a lost level again: 1 is won and becomes
    // 2, and 2 is lost and stays 2.
    if (age >= 3) {
      if (MConstants::isPlayerWin) ++MConstants::CurrentLevelNumber;
      Scenes::Load("UIScene");
      // Puts the next load far off, so the frames before the scene changes do not advance the
      // number or ask for the load again.
      age = -100;
    }
  }
};

// Also serves as the splash scene, which in these tests only has to lead into the first level.
class FakeMenu : public Component {
  ENGINE_COMPONENT(FakeMenu)
 public:
  double age = 0;
  void OnFrame() override {
    age += Time::unscaledDeltaTime();
    if (age >= 1) {
      Scenes::Load("Desert01");
      age = -100;
    }
  }
};

// A player who launches two air strikes and one arrow strike early in each level (a strike runs for a
// while, so each launch is seen over many frames).
class StrikeUser : public Component {
  ENGINE_COMPONENT(StrikeUser)
 public:
  double age = 0;
  void OnFrame() override {
    age += Time::unscaledDeltaTime();
    ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
    if (!side) return;
    // Two separate windows, so the rig switches on twice: two launches. The arrow strike below has
    // one window from 0.5 to 1.5 s that overlaps both, which shows the kinds are counted apart.
    const bool airStrike = (age > 0.2 && age < 0.6) || (age > 1.0 && age < 1.4);
    side->airStrike->SetActive(airStrike);
    side->arrowAttackManager->IsAttackInProcess = age > 0.5 && age < 1.5;
  }
};

class PlaySessions : public testing_support::EngineTest {
 protected:
  // Replaces the registered scenes with the fake loop from Splash to Desert01 to UIScene and back
  // to Desert01, starting at level 1.
  void SetUp() override {
    MConstants::ResetToInitialValues();
    MConstants::CurrentLevelNumber = 1;
    FakeLevel::endless = false;
    SceneRegistry::Clear();
    SceneRegistry::Register("Desert01", [](Scene& s) { s.CreateNode("Level")->AddComponent<FakeLevel>(); });
    SceneRegistry::Register("UIScene", [](Scene& s) { s.CreateNode("Menu")->AddComponent<FakeMenu>(); });
    SceneRegistry::Register("Splash", [](Scene& s) { s.CreateNode("Splash")->AddComponent<FakeMenu>(); });
    SceneRegistry::SetBuildOrder({"Splash", "UIScene", "Desert01"});
    host().LoadScene("Splash");
  }
  void TearDown() override {
    SceneRegistry::Clear();
    MConstants::ResetToInitialValues();
  }
};

// Three levels are asked for, yet the run goes on through the menu after the third until a fourth
// has loaded.
TEST_F(PlaySessions, CountLevelsAsTheyAreLeftAndStopOnceTheNextOneHasLoaded) {
  PlaySession::Options options;
  options.levels = 3;
  PlaySession session(host(), options);
  std::vector<std::string> lines;
  session.onLevel = [&](const PlayedLevel& l) { lines.push_back(PlaySession::Describe(l)); };
  // A reference into the session, which must outlive it.
  const PlaySummary& s = session.Run();

  EXPECT_EQ(s.stop, PlayStop::Done);
  ASSERT_EQ(s.levels.size(), 3u);
  // Level 1 is won, level 2 lost twice (the menu opens it again each time).
  EXPECT_EQ(s.levels[0].level, 1);
  EXPECT_TRUE(s.levels[0].won);
  EXPECT_EQ(s.levels[1].level, 2);
  EXPECT_TRUE(s.levels[1].ended);
  EXPECT_FALSE(s.levels[1].won);
  EXPECT_EQ(s.levels[2].level, 2);
  EXPECT_FALSE(s.levels[2].won);
  EXPECT_EQ(s.levels[2].scene, "Desert01");
  // Each fake level asks to leave at 3 s; the tolerance allows for the frames around the change of
  // scene.
  EXPECT_NEAR(s.levels[0].seconds, 3.0, 0.05);
  EXPECT_EQ(host().ActiveScene().name(), "Desert01") << "the run ends in the next level";
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  ASSERT_EQ(lines.size(), 3u);
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(lines[1].rfind("level 2 (Desert01): lost after 3.0 s", 0), 0u) << lines[1];
  const std::string text = PlaySession::Describe(s);
  EXPECT_NE(text.find("played 3 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("1 won, 2 lost"), std::string::npos) << text;
  EXPECT_NE(text.find("save file: "), std::string::npos) << text;
  EXPECT_EQ(text.find("stopped"), std::string::npos) << text;
}

TEST_F(PlaySessions, CountThePowerUpsUsedInEachLevelAndInTheWholeRun) {
  // Registered again under the same name, so the menu now opens a level that also has the player's
  // side and the strike user.
  SceneRegistry::Register("Desert01", [](Scene& s) {
    s.CreateNode("Level")->AddComponent<FakeLevel>();
    Node* ui = s.CreateNode("WavePlayerSide");
    auto* side = ui->AddComponent<ZrPlayerUIController>();
    Node* rig = s.CreateNode("AirStrikeRig", ui);
    // The rig starts switched off, so the first launch is a change the session can see.
    rig->SetActive(false);
    side->airStrike = rig;
    side->arrowAttackManager = s.CreateNode("ArrowStrike", ui)->AddComponent<ZRDropArrow>();
    s.CreateNode("Player")->AddComponent<StrikeUser>();
  });
  PlaySession::Options options;
  options.levels = 2;
  PlaySession session(host(), options);
  const PlaySummary& s = session.Run();
  ASSERT_EQ(s.levels.size(), 2u);
  for (const PlayedLevel& level : s.levels) {
    EXPECT_EQ(level.powerUps.airStrike, 2);
    EXPECT_EQ(level.powerUps.arrowStrike, 1);
    EXPECT_EQ(level.powerUps.machineGun + level.powerUps.rocket, 0);
    EXPECT_NE(PlaySession::Describe(level).find(", 3 power-ups"), std::string::npos) << PlaySession::Describe(level);
  }
  // Three per level over two levels: four air strikes and two arrow strikes.
  EXPECT_EQ(s.powerUps.total(), 6);
  const std::string text = PlaySession::Describe(s);
  EXPECT_NE(text.find("power-ups used: 6 (machine gun 0, rocket 0, air strike 4, arrow strike 2)"), std::string::npos)
      << text;
}

TEST_F(PlaySessions, StopALevelThatNeverEndsAtTheSafetyCapAndOneCutShortAtTheTimeCap) {
  FakeLevel::endless = true;
  PlaySession::Options options;
  options.levelSafetySeconds = 20;
  PlaySession stuck(host(), options);
  const PlaySummary& s = stuck.Run();
  EXPECT_EQ(s.stop, PlayStop::Stuck);
  ASSERT_EQ(s.levels.size(), 1u);
  // A level cut off by the cap is still listed, but not as ended.
  EXPECT_FALSE(s.levels[0].ended);
  EXPECT_EQ(s.stopReason, "level 1 (Desert01) did not end within 20.0 s");
  EXPECT_NE(PlaySession::Describe(s).find("stopped by the safety cap: level 1"), std::string::npos);

  PlaySession::Options capped;
  // The cap is a reading of the engine's clock, not a length. The stuck run has already used more
  // than 20 s of it, so a plain 5 would lie in the past.
  capped.maxSeconds = host().clock().unscaledTime + 5;
  PlaySession cut(host(), capped);
  EXPECT_EQ(cut.Run().stop, PlayStop::TimeCap);
  EXPECT_NEAR(host().clock().unscaledTime, capped.maxSeconds, 1e-6);
}

TEST_F(PlaySessions, AModeRunIsEnteredAtTheStartAndFromTheMenuAndCountsOnlyThatModesLevels) {
  SceneRegistry::Register("Island", [](Scene& s) { s.CreateNode("Level")->AddComponent<FakeLevel>(); });
  PlaySession::Options options;
  options.levels = 2;
  options.mode = MConstants::GAME_MODES::MODE3_Savanna;
  PlaySession session(host(), options);
  int entered = 0;
  session.enterMode = [&] {
    ++entered;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE3_Savanna;
    // Set on every entry, so the 6 left by a won level is put back to 5 and both counted levels
    // are level 5.
    MConstants::CurrentLevelNumber = 5;
    Scenes::Load("Island");
  };
  const PlaySummary& s = session.Run();
  EXPECT_EQ(s.stop, PlayStop::Done);
  ASSERT_EQ(s.levels.size(), 2u);
  for (const PlayedLevel& l : s.levels) {
    EXPECT_EQ(l.scene, "Island");
    EXPECT_EQ(l.level, 5);
    EXPECT_TRUE(l.won);
  }
  // Start, after the first level and after the second; the third entry loads the level that lets
  // the run finish. The fake menu would open Desert01 after 1 s, so the hook has to act before
  // that.
  EXPECT_EQ(entered, 3) << "the start, then each arrival in the menu (before the menu's own campaign play)";
  EXPECT_EQ(host().ActiveScene().name(), "Island");
}

TEST_F(PlaySessions, StopWhenNoLevelStartsAndOnAnInterrupt) {
  // A splash scene that leads nowhere, so the wait for a level runs into the menu cap.
  SceneRegistry::Register("Splash", [](Scene& s) { s.CreateNode("Nothing"); });
  host().LoadScene("Splash");
  PlaySession::Options options;
  options.menuSafetySeconds = 10;
  PlaySession session(host(), options);
  EXPECT_EQ(session.Run().stop, PlayStop::Stuck);
  EXPECT_EQ(session.summary().stopReason, "no campaign level started within 10.0 s (scene Splash)");

  PlaySession interrupted(host(), {});
  int frames = 0;
  // The callback is asked once per frame, and the run stops in the frame where it first returns
  // true, here the fifth.
  EXPECT_EQ(interrupted.Run([&] { return ++frames == 5; }).stop, PlayStop::Quit);
  EXPECT_EQ(frames, 5);
}

}  // namespace
