#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/PlaySession.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"
#include "support/AnalyticsLines.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::EventLine;

namespace {

// What `ombrelux play --levels N` does, in a data folder the fixture keeps between runs: the game from
// its start-up with the built-in autoplayer, watched by a play session.
class CampaignRun : public testing::Test {
 protected:
  void SetUp() override { Storage::SetDataFolder(folder_.Path()); }
  void TearDown() override {
    KeyValueStore::CloseInstance();
    Storage::SetDataFolder("");
    MConstants::ResetToInitialValues();
  }

  PlaySummary Play(int levels) {
    KeyValueStore::CloseInstance();
    MConstants::ResetToInitialValues();
    Engine host;
    content::RegisterContent();
    host.LoadScene(0);
    host.System<InputSystem>().AddDriver(std::make_shared<Autoplayer>());
    PlaySession::Options options;
    options.levels = levels;
    PlaySession session(host, options);
    return session.Run();
  }

  bool Logged(const std::vector<std::string>& lines, const std::string& event) const {
    return std::find(lines.begin(), lines.end(), EventLine(event)) != lines.end();
  }

  LogCapture quiet_;
  testing_support::TempFolder folder_;
};

TEST_F(CampaignRun, ThreeLevelsAreWonInTurnPayingGoldSavingProgressAndLoggingEachStartAndEnd) {
  const PlaySummary first = Play(3);
  ASSERT_EQ(first.stop, PlayStop::Done) << first.stopReason;
  ASSERT_EQ(first.levels.size(), 3u);
  for (size_t i = 0; i < first.levels.size(); ++i) {
    const PlayedLevel& level = first.levels[i];
    SCOPED_TRACE(PlaySession::Describe(level));
    EXPECT_EQ(level.level, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(level.scene, "Desert01");
    EXPECT_TRUE(level.ended && level.won);
    EXPECT_GT(level.goldAfter, level.goldBefore) << "a win pays";
    if (i > 0) {
      EXPECT_EQ(level.goldBefore, first.levels[i - 1].goldAfter) << "nothing else spends or pays";
    }
  }
  ASSERT_TRUE(first.goldKnown);
  EXPECT_EQ(first.goldBefore, first.levels.front().goldBefore);
  EXPECT_EQ(first.goldAfter, first.levels.back().goldAfter);
  EXPECT_EQ(first.currentLevel, 4) << "three wins unlock the fourth level";

  const std::vector<std::string> lines = testing_support::AnalyticsLines();
  for (int n = 1; n <= 3; ++n) {
    const std::string level = std::to_string(n);
    EXPECT_TRUE(Logged(lines, "level_start" + level)) << level;
    EXPECT_TRUE(Logged(lines, "L" + level + "WaveStart")) << level;
    EXPECT_TRUE(Logged(lines, "level_complete" + level)) << level;
    EXPECT_FALSE(Logged(lines, "level_fail" + level)) << level;
  }
  // Each level starts after the one before it has completed.
  const auto at = [&](const std::string& event) { return std::find(lines.begin(), lines.end(), EventLine(event)); };
  EXPECT_LT(at("level_complete1"), at("level_start2"));
  EXPECT_LT(at("level_complete2"), at("level_start3"));

  // The game's log tells each event once: a line that comes back in every level comes at most once a
  // level (a tap that repeats itself, or a log line per button, would show many times over).
  std::map<std::string, int> seen;
  for (const LogCapture::Line& line : quiet_.Lines()) seen[line.text] += 1;
  for (const auto& [text, count] : seen) EXPECT_LE(count, 3) << text;
  EXPECT_EQ(seen["Current Level2"], 1) << "the menu drew its level list once after level 1";

  // A second run picks up from the saved record: the fourth level, with the gold the first run ended on.
  const PlaySummary second = Play(1);
  ASSERT_EQ(second.stop, PlayStop::Done) << second.stopReason;
  ASSERT_EQ(second.levels.size(), 1u);
  EXPECT_EQ(second.levels[0].level, 4);
  EXPECT_EQ(second.goldBefore, first.goldAfter);
  EXPECT_EQ(second.savePath, first.savePath);
}

}  // namespace
