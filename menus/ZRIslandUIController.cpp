/*
 * Decides on the first frame whether the island entry and its first-time hint are shown, from the
 * campaign progress and tutorial flag in the player record. A tap shows the loading popup, starts
 * the delayed scene load, reports the tap and stores that the hint has been used.
 */
#include "menus/ZRIslandUIController.h"

#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "menus/MainMenuManager.h"
#include "services/EventAnalyticsScript.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

// Lowest value of LastUnlockedLevel_Mode1 that shows the entry: 2 hides it, 3 shows it.
constexpr int32_t kFirstLevel = 3;

}  // namespace

void ZRIslandUIController::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnTapToBuild", &ZRIslandUIController::OnTapToBuild);
}

void ZRIslandUIController::OnFirstFrame() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("ZRIslandUIController: no player data; the island entry stays hidden");
    SetShown(tapToBuildMain, false);
    return;
  }
  unlockedLevels = holder->playerData.LastUnlockedLevel_Mode1;
  tutorialDone = holder->playerData.isTapToBuildTutorialDone;
  if (unlockedLevels < kFirstLevel) {
    SetShown(tapToBuildMain, false);
    return;
  }
  SetShown(tapToBuildMain, true);
  SetShown(tutorialBg, !tutorialDone);
  SetShown(tutorialObjects, !tutorialDone);
}

void ZRIslandUIController::OnTapToBuild() {
  if (loading_) return;  // the island loads once however often it is tapped
  loading_ = true;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::LOADING);
  StartRoutine(LoadIsland());
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // Read before the flag is set below; afterwards every tap would be reported as "BuildDone".
  // Without player data the tap counts as a first one.
  const bool wasDone = holder && holder->playerData.isTapToBuildTutorialDone;
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
    analytics->AddAnalyticsEvent(wasDone ? "BuildDone" : "BuildTut");
  }
  if (holder) {
    holder->playerData.isTapToBuildTutorialDone = true;
    holder->Save();
  }
}

// The wait leaves the popup on screen for a while, and OnTapToBuild has saved the record before
// the load is requested.
engine::Routine ZRIslandUIController::LoadIsland() {
  co_await engine::Seconds{kLoadDelay};
  engine::Scenes::LoadAsync(kIslandScene);
}
