#pragma once
// The missions panel: a daily set of goals that rotates every 24 hours through three prepared sets, a
// weekly list and a special list. Each goal counts one kind of game event and pays gold once. The
// counters and claim flags live in the key-value store, per event kind (goals of the same kind in
// different lists share them), and are raised from anywhere in the game with SaveMissionData.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "menus/ZRMission.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class ZRMissionUIItem;

class ZRMissionManager : public engine::Component {
  ENGINE_COMPONENT(ZRMissionManager)
 public:
  static inline const std::string MissionCount = "MissionCount";  ///< counter key prefix
  static inline const std::string IsClaimed = "MissionClaimed";   ///< claim flag key prefix
  static inline const std::string MissionID = "MissionId";        ///< key of the daily set in use
  static inline const std::string MissionTime = "Mission_time";   ///< key of the last rotation's date
  static constexpr int kDailySets = 3;

  /// Adds 1 to the counter "MissionCount" + the kind's name (no flush); it stops at the top.
  static void SaveMissionData(MISSIONS missionType);
  /// Sets the counter "MissionCount" + the kind's name to `value` (no flush).
  static void SaveMissionData(MISSIONS missionType, int32_t value);

  std::vector<ZRMission> dailyMission;    ///< the daily set in use
  std::vector<ZRMission> dailyMission1;   ///< daily set 0
  std::vector<ZRMission> dailyMission2;   ///< daily set 1
  std::vector<ZRMission> dailyMission3;   ///< daily set 2
  std::vector<ZRMission> weeklyMission;   ///< weekly goals
  std::vector<ZRMission> specialMission;  ///< special goals
  engine::Ref<engine::Node> dailyMissionRectTransform;    ///< parent of the daily rows
  engine::Ref<engine::Node> weeklyMissionRectTransform;   ///< parent of the weekly rows
  engine::Ref<engine::Node> specialMissionRectTransform;  ///< parent of the special rows
  engine::Ref<engine::Node> mItemTemplate;                ///< template of one row (a ZRMissionUIItem)
  std::vector<engine::SpriteRef> missionSprites;  ///< picture per MISSIONS value
  engine::Ref<engine::Node> particle3d;           ///< flying-coins effect
  engine::Ref<engine::Node> missionInfo;          ///< information object
  engine::Ref<engine::Label> missionCountText;    ///< badge: goals ready to claim, "!" for none
  engine::Ref<engine::Label> dailMissiontime;     ///< time left until the next rotation
  int32_t missionCount = 0;                       ///< goals ready to claim
  int32_t currentMissionId = 0;                   ///< daily set in use, 0..2
  engine::DateTime lastMissionSaveTime;           ///< date and time of the last rotation
  engine::TimeSpan missionDuration = engine::TimeSpan::FromHours(24);  ///< time between rotations

  static void RegisterMethods(engine::MethodTable& m);

  /// Sends "MissionScreen" and runs the rotation and badge check.
  void OnEnable() override;
  /// Creates the rows of the daily set in use, the weekly and the special list.
  void OnFirstFrame() override;

  /// Rotates the daily set when a whole day has passed since the last rotation (its goals' counters
  /// and claim flags start again at 0), then recounts the badge.
  void CheckNoMissionComplete();
  /// Whole days since the last rotation; a missing or unreadable date is taken as now and stored.
  int LatDailyMissionTime();
  /// Writes the time left until the next rotation ("{0}h {1}m").
  void ShowRemainingTime();
  /// Sets the counters and claim flags of the goals to 0, flushing after each.
  void ResetDailyMissionList(const std::vector<ZRMission>& list);
  /// Stores now as the last rotation.
  void SetLastMisisonChangeTime();
  /// Goals of `list` whose count is reached and that are not claimed.
  int CheckMission(const std::vector<ZRMission>& list);
  /// The goal's kind's counter.
  static int32_t getMissionCount(const ZRMission& mission);
  /// True when the goal's kind was paid.
  static bool IsItemClaimed(const ZRMission& mission);
  /// Sets the goal's kind's claim flag and flushes the store.
  static void SetItemClaimed(const ZRMission& mission);
  /// Creates one row per goal under its list's parent.
  void SetMissions();
  /// Moves the coin effect to `rect` and shows it.
  void PlayCointEffect(engine::Node* rect);
  /// Redraws every row (after a claim, goals of the same kind in other lists show it).
  void RefreshRows();
  /// Test aid: stores now minus one day as the last rotation, so the next check rotates.
  void SetDayTest();

  /// The daily set for id 0, 1 or 2 (others count as 0).
  const std::vector<ZRMission>& DailySet(int id) const;

 private:
  void AddRows(const std::vector<ZRMission>& list, const engine::Ref<engine::Node>& parent,
               std::vector<engine::Ref<ZRMissionUIItem>>& rows);

  std::vector<engine::Ref<ZRMissionUIItem>> dailyRows_;
  std::vector<engine::Ref<ZRMissionUIItem>> otherRows_;
  bool rowsMade_ = false;
};
