/*
 * Checks how a game mode is turned into the level it will play and the scene it will open. Both
 * answers come from the player record, so the test first asks without a record, then builds the
 * record's holder and edits its fields between calls. A table of modes then shows where the scene
 * follows from the mode and where the record's chosen environment has a say.
 */
#include <gtest/gtest.h>

#include "app/PlayMode.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "support/EngineFixture.h"

namespace {

using Mode = MConstants::GAME_MODES;

// The static game state is reset on both sides of a test, so neither an earlier test nor this one
// leaks a mode or level into the next.
class PlayModes : public testing_support::EngineTest {
 protected:
  void SetUp() override { MConstants::ResetToInitialValues(); }
  void TearDown() override { MConstants::ResetToInitialValues(); }
};

TEST_F(PlayModes, TheSelectedLevelAndSceneAreTheOnesTheMenusPlay) {
  EXPECT_EQ(SelectedLevel(Mode::MODE4_FLYING), 0) << "no record yet";
  EXPECT_EQ(EnterMode(Mode::MODE4_FLYING), "");
  EXPECT_TRUE(log_.Contains("no player record to start the flying mode"));

  engine::Node* holder = Make("PlayerDataController");
  holder->SetActive(false);  // built as a scene builds it, before its creation step
  content::BuildPlayerDataHolder(*holder);
  holder->SetActive(true);
  PlayerDataSerializeable& r = PlayerDataController::Instance->playerData;
  ASSERT_TRUE(r.envioronmentList.has_value());
  ASSERT_EQ(r.envioronmentList->size(), 3u);
  // One value above the mode's 15 levels and one within range: 20 comes back as 15 and is also
  // written back to the record, while 7 is left alone.
  r.currentSelectLevel_FlyingMode = 20;
  r.currentSelectLevel_Mode3 = 7;
  EXPECT_EQ(SelectedLevel(Mode::MODE4_FLYING), 15) << "pulled back to the mode's count";
  EXPECT_EQ(r.currentSelectLevel_FlyingMode, 15);
  EXPECT_EQ(SelectedLevel(Mode::MODE3_Savanna), 7);
  EXPECT_EQ(SelectedLevel(Mode::DINO_MODE), 1);

  // One row sets up the record's environment and its lock, then names the scene expected for the
  // mode and level.
  struct Case {
    Mode mode;
    int level;
    int environment;  // the record's chosen environment
    bool locked;      // that environment is still locked
    const char* scene;
  };
  // The environment matters in the flying and expert rows: flying with environment 2 open gives
  // DeadLand, and expert with environment 3 locked gives HuntingEnv_Green. The other rows keep
  // environment 1 open.
  const Case cases[] = {
      {Mode::MODE3_Savanna, 7, 1, false, "Island"},
      {Mode::MODE2_Yelling, 2, 1, false, "DeadLand"},
      {Mode::MODE5_UNDERWATER, 3, 1, false, "UnderWater"},
      {Mode::MODE4_FLYING, 3, 2, false, "DeadLand"},
      {Mode::EXPERT_MODE, 3, 3, true, "HuntingEnv_Green"},
      {Mode::DINO_MODE, 2, 1, false, "BeachSide"},
      {Mode::MODE1, 23, 1, false, "City"},
  };
  for (const Case& c : cases) {
    // Environments count from 1 and the list from 0, so environment 3 sets entry 2. Each row sets
    // the lock of its own environment, so the order of the rows does not matter.
    r.CurrentEnvironment = c.environment;
    (*r.envioronmentList)[static_cast<size_t>(c.environment - 1)].isLocked = c.locked;
    EXPECT_EQ(ModeScene(c.mode, c.level), c.scene) << static_cast<int>(c.mode);
  }
}

}  // namespace
