#pragma once
// The armory's tabs, each bound to one item list and one selection field of the player record.
#include <cstdint>
#include <string_view>

enum class ARMORY_TABS : int32_t { WEAPON = 0, CHARACTER = 1, BOTTOM = 2, HAT = 3 };

/// "WEAPON", "CHARACTER", "BOTTOM", "HAT"; empty for a value outside the enumeration.
constexpr std::string_view ArmoryTabName(ARMORY_TABS tab) {
  switch (tab) {
    case ARMORY_TABS::WEAPON: return "WEAPON";
    case ARMORY_TABS::CHARACTER: return "CHARACTER";
    case ARMORY_TABS::BOTTOM: return "BOTTOM";
    case ARMORY_TABS::HAT: return "HAT";
  }
  return {};
}
