/*
 * Keeps mission counters and claim marks in the key-value store, rotates the daily set once a day
 * or more has passed, and builds the mission rows. Enabling the screen checks the stored date,
 * picks the daily set and counts the rewards waiting; the first frame then builds rows from the
 * lists. Counters and claim marks are keyed by event kind, not by mission, so missions of one kind
 * share them across the daily, weekly and special lists.
 */
#include "menus/ZRMissionManager.h"

#include <cstdint>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/ui/Label.h"
#include "menus/ZRMissionUIItem.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

// Indexed by the enumeration's value, so the order must match MISSIONS: HUNT_ANIMALS is 7 and
// stands at index 7. The names are part of the store keys, so changing one would cut players off
// from the counts saved under it.
constexpr std::string_view kNames[kMissionKindCount] = {
    "THROW_ARROWS",  "UNLOCK_DINO", "PLAY_BOSS_LEVEL", "HIT_BRAINS",         "WATCH_MULTIPLE_ADS", "COMPLETE_LEVELS",
    "BUILD_ISLAND",  "HUNT_ANIMALS", "HUNT_DINOS",     "HUNT_GOLDEN_RABBIT", "HUNT_HEARTS",        "WATCH_AD",
};

// A key of one kind: prefix + the kind's name, or empty for a kind outside the enumeration.
std::string KindKey(const std::string& prefix, MISSIONS type) {
  const std::string_view name = MissionName(type);
  if (name.empty()) {
    engine::Log::Error("Mission kind ", static_cast<int>(type), " is not a mission");
    return {};
  }
  return prefix + std::string(name);
}

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

// Wraps an id into the range of sets. The remainder of a negative number is negative in C++, so it
// is shifted up: with three sets, 3 gives 0 and -1 gives 2.
int DailySetIndex(int64_t id) {
  const int64_t m = id % ZRMissionManager::kDailySets;
  return static_cast<int>(m < 0 ? m + ZRMissionManager::kDailySets : m);
}

}  // namespace

std::string_view MissionName(MISSIONS type) {
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i >= kMissionKindCount) return {};
  return kNames[i];
}

// Adds one event to the kind's counter; a kind outside the enumeration is logged by KindKey and
// ignored.
void ZRMissionManager::SaveMissionData(MISSIONS missionType) {
  const std::string key = KindKey(MissionCount, missionType);
  if (key.empty()) return;
  const int32_t count = Store().GetInt(key, 0);
  if (count < INT32_MAX) Store().SetInt(key, count + 1);  // a counter stops at the top, never wraps
}

// Replaces the counter instead of adding to it.
void ZRMissionManager::SaveMissionData(MISSIONS missionType, int32_t value) {
  const std::string key = KindKey(MissionCount, missionType);
  if (key.empty()) return;
  Store().SetInt(key, value);
}

void ZRMissionManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("CheckNoMissionComplete", &ZRMissionManager::CheckNoMissionComplete);
  m.Add("SetDayTest", &ZRMissionManager::SetDayTest);
}

void ZRMissionManager::OnEnable() {
  if (EventAnalyticsScript::instance) EventAnalyticsScript::instance->AddAnalyticsEvent(EventCatalogue::MissionScreen);
  CheckNoMissionComplete();
}

void ZRMissionManager::OnFirstFrame() { SetMissions(); }

// Ids other than 1 and 2 get the first set, so there is a list for every id.
const std::vector<ZRMission>& ZRMissionManager::DailySet(int id) const {
  switch (id) {
    case 1: return dailyMission2;
    case 2: return dailyMission3;
    default: return dailyMission1;
  }
}

void ZRMissionManager::CheckNoMissionComplete() {
  // Held in 64 bits so that adding 1 below cannot overflow, even for the largest stored 32-bit
  // value.
  const int64_t stored = Store().GetInt(MissionID, 0);
  // Moves on by one set however many days have passed: after five days away, set 0 is followed by
  // set 1.
  if (LatDailyMissionTime() >= 1) {
    currentMissionId = DailySetIndex(stored + 1);
    Store().SetInt(MissionID, currentMissionId);
    dailyMission = DailySet(currentMissionId);
    ResetDailyMissionList(dailyMission);
    // Comes after the new id and the cleared counters are in the store, so the flush inside it
    // writes the new date along with them.
    SetLastMisisonChangeTime();
    // Before SetMissions has run there are no rows to replace, and it will build them from the
    // list chosen here.
    if (rowsMade_) {
      // Rows on screen show the set they were made for; the new set gets rows of its own.
      for (auto& row : dailyRows_) {
        if (row) engine::Destroy(&row->node());
      }
      dailyRows_.clear();
      AddRows(dailyMission, dailyMissionRectTransform, dailyRows_);
    }
  } else {
    currentMissionId = DailySetIndex(stored);
    dailyMission = DailySet(currentMissionId);
  }
  // Counts missions that are finished but not yet claimed, over all three lists.
  missionCount = CheckMission(dailyMission) + CheckMission(weeklyMission) + CheckMission(specialMission);
  if (missionCountText) missionCountText->text = missionCount == 0 ? "!" : engine::ToText(missionCount);
}

// Returns the whole days since the last rotation and updates the countdown on the way. A missing
// date is set to now, so a first run gives 0 days and does not rotate.
int ZRMissionManager::LatDailyMissionTime() {
  const std::string text = Store().GetString(MissionTime);
  if (text.empty()) {
    SetLastMisisonChangeTime();
  } else if (auto parsed = engine::DateTime::TryParse(text)) {
    lastMissionSaveTime = *parsed;
  } else {
    // Taken as now and written back, so that the days count again from here instead of never.
    engine::Log::Warning("Mission time '", text, "' is unreadable; counting from now");
    SetLastMisisonChangeTime();
  }
  ShowRemainingTime();
  return (engine::Time::Now() - lastMissionSaveTime).Days();
}

void ZRMissionManager::ShowRemainingTime() {
  // With a duration of 24 hours, a rotation at 10:00 looked at again at 15:30 leaves "18h 30m".
  const engine::TimeSpan left = lastMissionSaveTime + missionDuration - engine::Time::Now();
  if (left.ticks > 0) {
    const std::string text = engine::Format("{0}h {1}m", left.Hours(), left.Minutes());
    if (dailMissiontime) dailMissiontime->text = text;
    engine::Log::Info("Time until next mission refresh: ", text);
  } else {
    engine::Log::Info("Mission has already refreshed!");
  }
}

// Takes the incoming set, so its missions start from zero even if events of those kinds were
// counted earlier. A weekly or special mission of the same kind is reset with them.
void ZRMissionManager::ResetDailyMissionList(const std::vector<ZRMission>& list) {
  for (const ZRMission& mission : list) {
    const std::string count = KindKey(MissionCount, mission.itemMission);
    if (count.empty()) continue;
    Store().SetInt(count, 0);
    Store().SetInt(KindKey(IsClaimed, mission.itemMission), 0);
    Store().Save();
  }
}

void ZRMissionManager::SetLastMisisonChangeTime() {
  lastMissionSaveTime = engine::Time::Now();
  Store().SetString(MissionTime, lastMissionSaveTime.ToString());
  // Flushed with the set id: a restart that found the new set but the old date would rotate again.
  Store().Save();
}

// Moves the stored date back a day, so the next CheckNoMissionComplete rotates the set. Only the
// store is changed, because the check reads the date from there again.
void ZRMissionManager::SetDayTest() {
  Store().SetString(MissionTime, (engine::Time::Now() - engine::TimeSpan::FromDays(1)).ToString());
}

int ZRMissionManager::CheckMission(const std::vector<ZRMission>& list) {
  int ready = 0;
  for (const ZRMission& mission : list) {
    // A mission asking for 5 events is counted from the fifth on, until its claim mark is set.
    if (getMissionCount(mission) >= mission.countToGetreward && !IsItemClaimed(mission)) ++ready;
  }
  return ready;
}

// A kind outside the enumeration reads as 0 events, so it cannot reach a target of 1 or more.
int32_t ZRMissionManager::getMissionCount(const ZRMission& mission) {
  const std::string key = KindKey(MissionCount, mission.itemMission);
  return key.empty() ? 0 : Store().GetInt(key, 0);
}

bool ZRMissionManager::IsItemClaimed(const ZRMission& mission) {
  const std::string key = KindKey(IsClaimed, mission.itemMission);
  return !key.empty() && Store().GetInt(key, 0) == 1;
}

void ZRMissionManager::SetItemClaimed(const ZRMission& mission) {
  const std::string key = KindKey(IsClaimed, mission.itemMission);
  if (key.empty()) return;
  Store().SetInt(key, 1);
  // Flushed at once, so a restart does not offer the same reward again.
  Store().Save();
}

void ZRMissionManager::SetMissions() {
  // Daily rows have a list of their own because a rotation destroys and rebuilds them; weekly and
  // special rows share one, as they are not replaced.
  AddRows(dailyMission, dailyMissionRectTransform, dailyRows_);
  AddRows(weeklyMission, weeklyMissionRectTransform, otherRows_);
  AddRows(specialMission, specialMissionRectTransform, otherRows_);
  rowsMade_ = true;
}

void ZRMissionManager::AddRows(const std::vector<ZRMission>& list, const engine::Ref<engine::Node>& parent,
                               std::vector<engine::Ref<ZRMissionUIItem>>& rows) {
  if (!mItemTemplate || !parent) {
    if (!list.empty()) engine::Log::Error("ZRMissionManager: no row template or list parent for the missions");
    return;
  }
  for (const ZRMission& mission : list) {
    engine::Node* row = engine::Instantiate(*mItemTemplate, parent.Get());
    if (!row) continue;
    row->transform.SetLocalScale({1, 1, 1});
    auto* item = row->GetComponent<ZRMissionUIItem>();
    if (!item) {
      engine::Log::Error("ZRMissionManager: the row template carries no ZRMissionUIItem");
      engine::Destroy(row);
      // Further copies of the template would lack the component too, so the loop stops after
      // removing this one.
      return;
    }
    item->missionItem = mission;
    rows.emplace_back(item);
  }
}

void ZRMissionManager::RefreshRows() {
  for (const auto* rows : {&dailyRows_, &otherRows_}) {
    for (const auto& row : *rows) {
      // Rows that are gone, hidden or not yet initialized are skipped.
      if (row && row->isActiveAndEnabled() && row->isInitialized) row->SetData();
    }
  }
}

void ZRMissionManager::PlayCointEffect(engine::Node* rect) {
  if (!particle3d || !rect) return;
  // Placed before it is switched on, so the effect does not appear at its previous position.
  particle3d->transform.SetPosition(rect->transform.position());
  particle3d->SetActive(true);
}
