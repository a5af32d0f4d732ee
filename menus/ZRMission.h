#pragma once
// One mission goal, a data asset set in the menu scene: the kind of event it counts, its text, the
// count it asks for and its two rewards (plain and after a rewarded video).
#include <cstdint>
#include <string>
#include <string_view>

/// The event kinds missions count; the value's name is part of the store keys.
enum class MISSIONS : int32_t {
  THROW_ARROWS = 0,
  UNLOCK_DINO = 1,
  PLAY_BOSS_LEVEL = 2,
  HIT_BRAINS = 3,
  WATCH_MULTIPLE_ADS = 4,
  COMPLETE_LEVELS = 5,
  BUILD_ISLAND = 6,
  HUNT_ANIMALS = 7,
  HUNT_DINOS = 8,
  HUNT_GOLDEN_RABBIT = 9,
  HUNT_HEARTS = 10,
  WATCH_AD = 11,
};
inline constexpr int kMissionKindCount = 12;

/// The value's name ("HUNT_ANIMALS"); empty for a value outside the enumeration.
std::string_view MissionName(MISSIONS type);

struct ZRMission {
  MISSIONS itemMission = MISSIONS::THROW_ARROWS;  ///< the kind of event counted
  std::string rewardDis;                          ///< description
  int32_t reward = 500;                           ///< gold of a plain claim
  int32_t reward2x = 2000;                        ///< gold of a claim after a rewarded video
  int32_t countToGetreward = 1;                   ///< events needed
};
