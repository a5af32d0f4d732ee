/*
 * Holds the names built by EventCatalogue to exact strings, so that a change of case, spacing or
 * word order fails here. One test walks a table of game modes, the other passes numbers to the
 * name builders and compares the finished text.
 */
#include "services/EventCatalogue.h"

#include <gtest/gtest.h>

namespace {

using Mode = MConstants::GAME_MODES;

TEST(EventCatalogue, NamesTheStartAndPauseExitOfEveryMode) {
  struct Case {
    Mode mode;
    const char* start;
    const char* exit;
  };
  // The names follow no common pattern, so each is spelled out: survival mode uses one name for
  // both events, and dino mode has its own start but the plain level_exit.
  for (const Case& c : {Case{Mode::MODE1, "level_start", "level_exit_twisting"},
                        Case{Mode::MODE3_Savanna, "level_start_savanna", "level_exit_savanna"},
                        Case{Mode::MODE2_Yelling, "level_start_yelling", "level_exit_yelling"},
                        Case{Mode::MODE4_FLYING, "level_start_flying", "level_exit_flying"},
                        Case{Mode::MODE5_UNDERWATER, "level_start_water", "level_exit_water"},
                        Case{Mode::SURVIVAL_MODE, "Endless_mode", "Endless_mode"},
                        Case{Mode::EXPERT_MODE, "level_start_expert", "level_exit_expert"},
                        Case{Mode::DINO_MODE, "level_start_dino", "level_exit"}}) {
    EXPECT_EQ(EventCatalogue::LevelStart(c.mode), c.start);
    EXPECT_EQ(EventCatalogue::LevelExit(c.mode), c.exit);
  }
  // A value outside the table gets the plain name instead of an empty one.
  EXPECT_EQ(EventCatalogue::LevelExit(static_cast<Mode>(42)), "level_exit");
  EXPECT_EQ(EventCatalogue::LevelComplete(Mode::DINO_MODE), "level_complete_dino");
  EXPECT_EQ(EventCatalogue::LevelFail(Mode::EXPERT_MODE), "level_fail");
}

TEST(EventCatalogue, BuildsTheNamesWithANumberInside) {
  EXPECT_EQ(EventCatalogue::LevelEvent(12, "WaveStart"), "L12WaveStart");
  // The level comes first and the wave second: (3, 2) gives L3Wave2.
  EXPECT_EQ(EventCatalogue::Wave(3, 2), "L3Wave2");
  EXPECT_EQ(EventCatalogue::LowMemory(412), "LOM412MB");
  EXPECT_EQ(EventCatalogue::Exception(7), "Exception_7");
  EXPECT_EQ(EventCatalogue::EnemyAssetFailed(9), "Enemy Asset F9");
}

}  // namespace
