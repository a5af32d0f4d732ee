#pragma once
// The menu-side data of one campaign or dinosaur level: its main target, card texts, reward, boss mark
// and the environment scene it is played in. The player-data holder keeps one per level in
// `levelDetails` (index = level number - 1).
#include <cstdint>
#include <string>
#include <string_view>

#include "enemies/ZREnemyMain.h"

/// The environment scenes of the campaign and dinosaur levels; each value's name is its scene's name.
enum class LEVEL_ENV : int32_t { Desert01 = 0, BeachSide = 1, City = 2, OilExtraction = 3 };
inline constexpr int kLevelEnvCount = 4;

/// The scene name of an environment ("Desert01" ...); "" for a number outside the enumeration.
constexpr std::string_view LevelEnvName(LEVEL_ENV env) {
  switch (env) {
    case LEVEL_ENV::Desert01: return "Desert01";
    case LEVEL_ENV::BeachSide: return "BeachSide";
    case LEVEL_ENV::City: return "City";
    case LEVEL_ENV::OilExtraction: return "OilExtraction";
  }
  return "";
}

struct ZRLevelDetails {
  ENEMY_AI targetMainAnimal = ENEMY_AI::FEMALE_GANGSTER;  ///< main target; its picture is on the card
  std::string laocation = "CITY";                        ///< location line of the card; "RD_" event suffix
  std::string genderType = "male";                       ///< card text
  std::string weights = "12.5lbs";                       ///< card text
  int32_t reward = 1000;                                 ///< reward value of the level
  bool isBossLevel = false;                              ///< boss level mark
  LEVEL_ENV levelEnv = LEVEL_ENV::Desert01;              ///< environment scene of the level
  std::string menuLevelSprite;                           ///< name of the card's picture (empty: none)
};
