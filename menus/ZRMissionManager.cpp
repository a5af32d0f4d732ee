#include "menus/ZRMissionManager.h"

#include <cstdint>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

constexpr std::string_view kNames[] = {
    "THROW_ARROWS",  "UNLOCK_DINO", "PLAY_BOSS_LEVEL", "HIT_BRAINS",         "WATCH_MULTIPLE_ADS", "COMPLETE_LEVELS",
    "BUILD_ISLAND",  "HUNT_ANIMALS", "HUNT_DINOS",     "HUNT_GOLDEN_RABBIT", "HUNT_HEARTS",        "WATCH_AD",
};

// The counter's key, or empty for a kind outside the enumeration (which has no counter).
std::string CounterKey(MISSIONS type) {
  const std::string_view name = MissionName(type);
  if (name.empty()) {
    engine::Log::Error("Mission kind ", static_cast<int>(type), " is not a mission");
    return {};
  }
  return ZRMissionManager::MissionCount + std::string(name);
}

}  // namespace

std::string_view MissionName(MISSIONS type) {
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i >= static_cast<int32_t>(std::size(kNames))) return {};
  return kNames[i];
}

void ZRMissionManager::SaveMissionData(MISSIONS missionType) {
  const std::string key = CounterKey(missionType);
  if (key.empty()) return;
  auto& store = engine::KeyValueStore::Instance();
  const int32_t count = store.GetInt(key, 0);
  if (count < INT32_MAX) store.SetInt(key, count + 1);  // a counter stops at the top, never wraps
}

void ZRMissionManager::SaveMissionData(MISSIONS missionType, int32_t value) {
  const std::string key = CounterKey(missionType);
  if (key.empty()) return;
  engine::KeyValueStore::Instance().SetInt(key, value);
}
