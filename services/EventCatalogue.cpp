/*
 * Builds event names by plain mapping and joining, with no state kept between calls. The functions
 * that take a mode return views of string literals, so their results stay valid for the whole run,
 * while the builders with a number return strings the caller owns. Wave builds on LevelEvent, so
 * both share the same "L" and level prefix.
 */
#include "services/EventCatalogue.h"

using Mode = MConstants::GAME_MODES;

std::string_view EventCatalogue::LevelStart(Mode mode) {
  switch (mode) {
    case Mode::MODE1: return "level_start";
    case Mode::MODE3_Savanna: return "level_start_savanna";
    case Mode::MODE2_Yelling: return "level_start_yelling";
    case Mode::MODE4_FLYING: return "level_start_flying";
    case Mode::MODE5_UNDERWATER: return "level_start_water";
    case Mode::SURVIVAL_MODE: return "Endless_mode";
    case Mode::EXPERT_MODE: return "level_start_expert";
    case Mode::DINO_MODE: return "level_start_dino";
  }
  // Reached only by a value outside the listed modes, such as a number cast to the enum; it gets
  // the same name as MODE1.
  return "level_start";
}

std::string_view EventCatalogue::LevelExit(Mode mode) {
  switch (mode) {
    case Mode::MODE1: return "level_exit_twisting";
    case Mode::MODE3_Savanna: return "level_exit_savanna";
    case Mode::MODE2_Yelling: return "level_exit_yelling";
    case Mode::MODE4_FLYING: return "level_exit_flying";
    case Mode::MODE5_UNDERWATER: return "level_exit_water";
    case Mode::SURVIVAL_MODE: return "Endless_mode";
    case Mode::EXPERT_MODE: return "level_exit_expert";
    // Leaves the switch for the plain name below, which also serves values outside the enum.
    case Mode::DINO_MODE: break;
  }
  return "level_exit";
}

std::string_view EventCatalogue::LevelComplete(Mode mode) {
  return mode == Mode::DINO_MODE ? "level_complete_dino" : "level_complete";
}

std::string_view EventCatalogue::LevelFail(Mode mode) { return mode == Mode::DINO_MODE ? "level_fail_dino" : "level_fail"; }

// The number is not padded: level 7 with "WaveEnd" gives "L7WaveEnd".
std::string EventCatalogue::LevelEvent(int level, std::string_view suffix) {
  return "L" + std::to_string(level) + std::string(suffix);
}

// Level 3 and wave 2 give "L3Wave2".
std::string EventCatalogue::Wave(int level, int wave) { return LevelEvent(level, "Wave") + std::to_string(wave); }

std::string EventCatalogue::LowMemory(long long megabytes) { return "LOM" + std::to_string(megabytes) + "MB"; }

std::string EventCatalogue::Exception(int level) { return "Exception_" + std::to_string(level); }

std::string EventCatalogue::EnemyAssetFailed(int level) { return "Enemy Asset F" + std::to_string(level); }
