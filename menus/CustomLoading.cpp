/*
 * Shows a loading overlay for a fixed time, then either opens the chosen mode or just hides again.
 * The delayed steps are called by name, so the names registered here must match the strings given
 * to CallLater.
 */
#include "menus/CustomLoading.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "menus/ModeSelectionMenu.h"

void CustomLoading::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnModeLoading", &CustomLoading::OnModeLoading);
  m.Add("handleBack", &CustomLoading::handleBack);
  m.Add("SwitchToLevel", &CustomLoading::SwitchToLevel);
  m.Add("Deactive", &CustomLoading::Deactive);
}

void CustomLoading::OnModeLoading(int id) {
  // The overlay covers the cards, so a second tap cannot queue another mode meanwhile.
  if (HasPendingCall("SwitchToLevel")) return;
  // Kept in a field because the delayed call carries no argument.
  mid = id;
  node().SetActive(true);
  engine::Time::SetTimeScale(1);
  CallLater("SwitchToLevel", kModeSeconds);
}

void CustomLoading::handleBack() {
  node().SetActive(true);
  engine::Time::SetTimeScale(1);
  CallLater("Deactive", kBackSeconds);
}

void CustomLoading::SwitchToLevel() {
  if (ModeSelectionMenu* modes = modeSelection.Get()) {
    modes->LoadLevel(mid);
  } else {
    engine::Log::Error("CustomLoading: no mode menu to open mode ", mid, " from");
  }
  // Runs even when the mode menu is missing, so the overlay does not stay up.
  node().SetActive(false);
}

void CustomLoading::Deactive() { node().SetActive(false); }
