#pragma once
// Missions: goals that count kinds of game events. The counters live in the key-value store under
// "MissionCount" + the kind's name and are raised from anywhere in the game with SaveMissionData.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"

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

/// The value's name ("HUNT_ANIMALS"); empty for a value outside the enumeration.
std::string_view MissionName(MISSIONS type);

class ZRMissionManager : public engine::Component {
  ENGINE_COMPONENT(ZRMissionManager)
 public:
  static inline const std::string MissionCount = "MissionCount";  ///< counter key prefix
  static inline const std::string IsClaimed = "MissionClaimed";   ///< claim flag key prefix
  static inline const std::string MissionID = "MissionId";        ///< key of the daily set in use

  /// Adds 1 to the counter "MissionCount" + the kind's name (no flush).
  static void SaveMissionData(MISSIONS missionType);
  /// Sets the counter "MissionCount" + the kind's name to `value` (no flush).
  static void SaveMissionData(MISSIONS missionType, int32_t value);
};
