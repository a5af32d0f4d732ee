/*
 * Checks how ZRMissionManager keeps mission progress in the key-value store, under "MissionCount"
 * followed by the name that MissionName gives the kind. A call without a number adds one, a call
 * with a number overwrites.
 */
#include <gtest/gtest.h>

#include "menus/ZRMissionManager.h"
#include "ServicesFixture.h"

namespace {

class MissionCounters : public testing_support::ServicesTest {};

TEST_F(MissionCounters, AddOrSetTheCounterKeyedByTheKindsName) {
  ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS);
  ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS);
  ZRMissionManager::SaveMissionData(MISSIONS::COMPLETE_LEVELS, 17);
  // A lower number after a higher one tells overwriting from adding or keeping the best: the
  // result is 12, not 29 or 17.
  ZRMissionManager::SaveMissionData(MISSIONS::COMPLETE_LEVELS, 12);
  auto& store = engine::KeyValueStore::Instance();
  EXPECT_EQ(store.GetInt("MissionCountHUNT_ANIMALS"), 2);
  EXPECT_EQ(store.GetInt("MissionCountCOMPLETE_LEVELS"), 12);

  // Starting at the largest int, one more step would overflow, so the counter has to hold still.
  store.SetInt("MissionCountWATCH_AD", INT32_MAX);
  ZRMissionManager::SaveMissionData(MISSIONS::WATCH_AD);
  EXPECT_EQ(store.GetInt("MissionCountWATCH_AD"), INT32_MAX) << "stops at the top";

  ZRMissionManager::SaveMissionData(static_cast<MISSIONS>(12));
  EXPECT_TRUE(log_.Contains("Mission kind 12 is not a mission"));
}

TEST(MissionNames, AreTheEnumerationsValueNames) {
  EXPECT_EQ(MissionName(MISSIONS::THROW_ARROWS), "THROW_ARROWS");
  EXPECT_EQ(MissionName(MISSIONS::HUNT_GOLDEN_RABBIT), "HUNT_GOLDEN_RABBIT");
  EXPECT_EQ(MissionName(MISSIONS::WATCH_AD), "WATCH_AD");
  EXPECT_EQ(MissionName(static_cast<MISSIONS>(-1)), "");
}

}  // namespace
