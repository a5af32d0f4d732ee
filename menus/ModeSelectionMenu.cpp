/*
 * Drives the mode cards from the shared player record. Enabling the menu reads the progress to
 * lift locks and show the hints, SelectMode hides the hints and reports the tap, and LoadLevel
 * writes the card id to the record and the mode to MConstants::CurrentGameMode before it opens the
 * level selection. The lock-info methods each switch one panel. Node references may be left unset,
 * as Show skips those.
 */
#include "menus/ModeSelectionMenu.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"

namespace {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void ModeSelectionMenu::RegisterMethods(engine::MethodTable& m) {
  m.Add("SelectMode", &ModeSelectionMenu::SelectMode);
  m.Add("LoadLevel", &ModeSelectionMenu::LoadLevel);
  m.Add("showEndlessLockInfo", &ModeSelectionMenu::showEndlessLockInfo);
  m.Add("hideEndlessLockInfo", &ModeSelectionMenu::hideEndlessLockInfo);
  m.Add("Show3rdModeLockedInfo", &ModeSelectionMenu::Show3rdModeLockedInfo);
  m.Add("hideThirdLockInfo", &ModeSelectionMenu::hideThirdLockInfo);
  m.Add("ShowFlyModeLockedInfo", &ModeSelectionMenu::ShowFlyModeLockedInfo);
  m.Add("ShowAdAfterAlertView", &ModeSelectionMenu::ShowAdAfterAlertView);
}

std::optional<MConstants::GAME_MODES> ModeSelectionMenu::ModeOfCard(int id) {
  using Mode = MConstants::GAME_MODES;
  switch (id) {
    case 1:
    // Cards 1 and 2 share a mode and differ only in the environment id that LoadLevel stores.
    case 2: return Mode::MODE1;
    case 3: return Mode::MODE3_Savanna;
    case 4: return Mode::MODE4_FLYING;
    case 5: return Mode::MODE5_UNDERWATER;
    default: return std::nullopt;
  }
}

void ModeSelectionMenu::OnEnable() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("ModeSelectionMenu: no player data; the cards keep their locks");
    return;
  }
  const PlayerDataSerializeable& record = holder->playerData;
  // Overlays are only ever lifted here; the scene shows them to begin with.
  if (record.LastUnlockedLevel_Mode1 > 5) Show(lockOverlay, false);
  // The comparison is strict: a value of 10 leaves the overlay in place, 11 lifts it.
  if (record.LastUnlockedLevel_Mode3 > 10) Show(thirdLockOverlay, false);
  // The flying card opens through Mode2 progress, not through progress in the flying mode itself.
  if (record.LastUnlockedLevel_Mode2 > 10) Show(flyLockOverlay, false);
  // The hints show while the flag is false. Nothing here sets it, so they return on each enabling
  // until it is true.
  if (!record.firstTimeTutorial) {
    Show(tutorialBg, true);
    Show(clickImage, true);
  }
}

void ModeSelectionMenu::SelectMode(int id) {
  Show(tutorialBg, false);
  Show(clickImage, false);
  MenuCustomEvent("SelectMode", {{"GameMode", std::to_string(id)}});
}

void ModeSelectionMenu::LoadLevel(int id) {
  // Stored before the id is matched to a mode, so an id without a card still changes the record
  // while mode and menu stay as they were.
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->playerData.CurrentEnvironment = id;
  const std::optional<MConstants::GAME_MODES> mode = ModeOfCard(id);
  if (!mode) return;
  MConstants::CurrentGameMode = *mode;
  // The mode is set before this call, so whatever opens with the menu already reads the new one.
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showMenu(MenuNames::LEVEL_SELECTION);
}

void ModeSelectionMenu::showEndlessLockInfo() { Show(endlessModeInfo, true); }
void ModeSelectionMenu::hideEndlessLockInfo() { Show(endlessModeInfo, false); }
void ModeSelectionMenu::Show3rdModeLockedInfo() { Show(thirdModeInfo, true); }
void ModeSelectionMenu::hideThirdLockInfo() { Show(thirdModeInfo, false); }
void ModeSelectionMenu::ShowFlyModeLockedInfo() { Show(flyModeInfo, true); }
