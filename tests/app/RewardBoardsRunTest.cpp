/*
 * Plays nine campaign levels with the autoplayer and records which reward board is on screen after
 * each win. The session is stepped frame by frame, since the boards exist only while a level's end
 * menu is up and the summary does not tell which one paid. The record of boards is kept outside
 * the engine's block and compared after the engine is gone.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/Autoplayer.h"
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
#include "support/TempFolder.h"

using namespace engine;

namespace {

// `ombrelux play --levels 9` on a fresh record, watching at each level's end which reward board pays.
TEST(RewardBoardsRun, EveryThirdWonLevelPaysThroughTheBottleBoardsInTurnAndTheOthersThroughTheGauge) {
  LogCapture quiet;
  testing_support::TempFolder folder;
  Storage::SetDataFolder(folder.Path());
  KeyValueStore::CloseInstance();
  MConstants::ResetToInitialValues();
  std::map<int, std::string> paidBy;  // level -> the board on screen at its end
  {
    Engine host;
    content::RegisterContent();
    host.LoadScene(0);
    host.System<InputSystem>().AddDriver(std::make_shared<Autoplayer>());
    PlaySession::Options options;
    options.levels = 9;
    PlaySession session(host, options);
    while (session.Step()) {
      // Frames of play and of lost levels are skipped, so only a win can enter a board.
      if (!MConstants::isGameOver || !MConstants::isPlayerWin) continue;
      const std::string body = "HUD/GameOverMenu/Body/";
      for (const char* board : {"RewardMeter", "BottleBoard0", "BottleBoard1", "BottleBoard2"}) {
        Node* n = Ui::FindByPath(body + board);
        // Written again on every frame the board is up. If two boards were active, the later one
        // in the list would be kept.
        if (n && n->activeInHierarchy()) paidBy[MConstants::CurrentLevelNumber] = board;
      }
    }
    const PlaySummary& summary = session.summary();
    ASSERT_EQ(summary.stop, PlayStop::Done) << summary.stopReason;
    for (const PlayedLevel& level : summary.levels) {
      SCOPED_TRACE(PlaySession::Describe(level));
      EXPECT_TRUE(level.won);
      EXPECT_GT(level.goldAfter, level.goldBefore) << "every board pays the win";
    }
    EXPECT_EQ(summary.currentLevel, 10);
    // The index runs through 0, 1 and 2 and is back at 0 after the third board.
    EXPECT_EQ(PlayerDataController::Instance->playerData.lastRewardIndex, 0) << "three boards shown, in turn";
  }
  // Levels 3, 6 and 9 show bottle boards 0, 1 and 2. The whole map is compared, so a level without
  // a board fails as well.
  const std::map<int, std::string> expected = {
      {1, "RewardMeter"}, {2, "RewardMeter"}, {3, "BottleBoard0"}, {4, "RewardMeter"}, {5, "RewardMeter"},
      {6, "BottleBoard1"}, {7, "RewardMeter"}, {8, "RewardMeter"}, {9, "BottleBoard2"}};
  EXPECT_EQ(paidBy, expected);
  KeyValueStore::CloseInstance();
  Storage::SetDataFolder("");
  MConstants::ResetToInitialValues();
}

}  // namespace
