/*
 * Turns an enemy kind into its name through a table that must keep the order of the enum's
 * numbers: 3 gives "GANSTER2", while -1 or 15 fails the range check and gives an empty view.
 */
#include "enemies/ZREnemyMain.h"

#include <array>

std::string_view EnemyKindName(ENEMY_AI kind) {
  static constexpr std::array<std::string_view, kEnemyKindCount> names{
      "FEMALE_GANGSTER", "GANSTER1",       "BOSS_GANGSTER1", "GANSTER2",       "GANSTER3",
      "GANSTER4",        "GANSTER5",       "GANSTER6",       "GANSTER7",       "GANSTER8",
      "BOSS_GANGSTER2",  "BOSS_GANGSTER3", "BOSS_GANGSTER4", "BOSS_GANGSTER5", "BOSS_GANGSTER6",
  };
  int i = static_cast<int>(kind);
  return i >= 0 && i < kEnemyKindCount ? names[static_cast<size_t>(i)] : std::string_view();
}
