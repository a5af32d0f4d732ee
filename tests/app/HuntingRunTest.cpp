// What `ombrelux play --mode savanna` does on a fresh data folder: the start-up, the mode entered as
// the menus enter it, its levels hunted by the built-in autoplayer through the first-person touch
// controls, each won level moving the mode on in the saved record; and the menu's hunting entry
// taken by hand, the hunt played to its end and the way back to the menu scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/PlayMode.h"
#include "app/PlaySession.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Ui.h"
#include "support/AnalyticsLines.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::EventLine;

namespace {

using Mode = MConstants::GAME_MODES;

// Each test gets one temporary data folder, while every Play call builds an engine of its own on
// it. Two Play calls in one test therefore share nothing but what the first one saved. The folder
// is a member, so it outlives TearDown and is still there when the store is closed.
class HuntingRun : public testing::Test {
 protected:
  void SetUp() override { Storage::SetDataFolder(folder_.Path()); }
  void TearDown() override {
    // The store is closed while the data folder is still set; only then is the folder setting
    // cleared.
    KeyValueStore::CloseInstance();
    Storage::SetDataFolder("");
    MConstants::ResetToInitialValues();
  }

  // Runs one whole session from the start-up and returns its summary. The store and the static
  // game state are reset first, because they outlive an engine and would otherwise carry the last
  // run's level and mode into this one.
  PlaySummary Play(Mode mode, int levels) {
    KeyValueStore::CloseInstance();
    MConstants::ResetToInitialValues();
    Engine host;
    content::RegisterContent();
    host.LoadScene(0);
    auto player = std::make_shared<Autoplayer>();
    host.System<InputSystem>().AddDriver(player);
    PlaySession::Options options;
    options.levels = levels;
    options.mode = mode;
    PlaySession session(host, options);
    // The session calls this when it is time to enter the mode, so it must be set before Run. The
    // mode is captured by value.
    session.enterMode = [mode] { EnterMode(mode); };
    const PlaySummary summary = session.Run();
    // Overwritten by each Play, so the counters describe the latest run only.
    counters_ = player->counters();
    return summary;
  }
  // Reads the save file from disk, as the engine that held the live record is gone once Play
  // returns. An empty optional from ReadAll means success. If the bytes do not parse, the test is
  // marked failed and a default record is returned, so the caller's checks can still run.
  PlayerDataSerializeable Saved() {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
    auto read = PlayerDataSerializeable::Deserialize(bytes);
    EXPECT_TRUE(read.Ok());
    return read.Ok() ? read.Value() : PlayerDataSerializeable{};
  }

  LogCapture quiet_;
  testing_support::TempFolder folder_;
  Autoplayer::Counters counters_;
};

TEST_F(HuntingRun, ThreeSavannaLevelsAreHuntedAndWonInTurnAndTheSaveMovesTheModeOn) {
  const PlaySummary first = Play(Mode::MODE3_Savanna, 3);
  ASSERT_EQ(first.stop, PlayStop::Done) << first.stopReason;
  ASSERT_EQ(first.levels.size(), 3u);
  for (size_t i = 0; i < first.levels.size(); ++i) {
    const PlayedLevel& level = first.levels[i];
    SCOPED_TRACE(PlaySession::Describe(level));
    // Levels count from 1 and the list from 0, so entry 2 must be level 3.
    EXPECT_EQ(level.level, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(level.scene, "Island");
    EXPECT_TRUE(level.ended && level.won);
    EXPECT_GT(level.goldAfter, level.goldBefore) << "a win pays";
  }
  EXPECT_EQ(counters_.briefings, 3) << "each level begun from its briefing";
  EXPECT_GE(counters_.shots, 3);
  // Levels 1, 2 and 3 are won, so the mode stands at 4, in the summary and in the save alike.
  EXPECT_EQ(first.modeLevel, 4);
  EXPECT_NE(PlaySession::Describe(first).find("next savanna level: 4"), std::string::npos);

  const PlayerDataSerializeable saved = Saved();
  EXPECT_EQ(saved.LastUnlockedLevel_Mode3, 4);
  EXPECT_EQ(saved.currentSelectLevel_Mode3, 4);
  EXPECT_EQ(saved.LastUnlockedLevel_Mode1, 1) << "the campaign is where it was";
  EXPECT_EQ(saved.PlayerGold, first.goldAfter);
  const std::vector<std::string> lines = testing_support::AnalyticsLines();
  // The events carry the level number at the end of their name, from level_start_savanna1 to
  // level_start_savanna3.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), EventLine("level_start_savanna" + std::to_string(n))), lines.end()) << n;
  }

  // The next run carries on from the saved level.
  const PlaySummary second = Play(Mode::MODE3_Savanna, 1);
  ASSERT_EQ(second.stop, PlayStop::Done) << second.stopReason;
  ASSERT_EQ(second.levels.size(), 1u);
  // Play has reset the static state, so the 4 can only have come from the save file.
  EXPECT_EQ(second.levels[0].level, 4);
}

TEST_F(HuntingRun, TheMenusHuntingEntryLeadsIntoAHuntThatEndsBackInTheMenu) {
  KeyValueStore::CloseInstance();
  MConstants::ResetToInitialValues();
  Engine host;
  content::RegisterContent();
  host.LoadSceneNow("UIScene");
  host.Step();
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/Modes/Hunting"), ClickResult::Clicked);
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/ModeSelectMenu/Hunting"), ClickResult::Clicked);
  // The autoplayer joins only after both menu clicks, so the way into the hunt is the test's own.
  auto player = std::make_shared<Autoplayer>();
  host.System<InputSystem>().AddDriver(player);
  ASSERT_TRUE(host.RunUntil([&] { return host.ActiveScene().name() == "HuntingEnv_Green"; }, 2));
  bool won = false;
  // The win is latched frame by frame, because the flags need not still be set once the menu scene
  // is active. The limit of 300 s covers the hunt and the way back.
  ASSERT_TRUE(host.RunUntil([&] {
    won = won || (MConstants::isGameOver && MConstants::isPlayerWin);
    return host.ActiveScene().name() == "UIScene";
  }, 300));
  EXPECT_TRUE(won);
  EXPECT_EQ(player->counters().briefings, 1);
  EXPECT_GE(player->counters().shots, 1);
}

}  // namespace
