/*
 * On opening, fills two labels from the player record and sets the popup's depth; on closing,
 * opens the gun popup if the level selection is still showing.
 */
#include "menus/OutOfCashMenu.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menus/MainMenuManager.h"
#include "menus/ModeScenes.h"
#include "menus/PanelViewHandler.h"

void OutOfCashMenu::OnEnable() {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    PlayerDataSerializeable& record = holder->playerData;
    const PlayerEnvironment* entry = FindEnvironment(record, record.CurrentEnvironment);
    const int price = entry ? entry->UnlockPrice : 0;
    // A price of 500 with 200 gold in the record shows 300.
    if (requiredCoins) requiredCoins->text = std::to_string(price - record.PlayerGold);
    if (totalCoins) totalCoins->text = std::to_string(record.PlayerGold);
  }
  PanelViewHandler::PlaceOverMenu(node(), PanelViewHandler::kOutOfCashDepth);
}

void OutOfCashMenu::OnDisable() {
  engine::Node* levels = LevelSelection.Get();
  // A level selection hidden through one of its parents counts as not showing, so no gun popup
  // opens then.
  if (!levels || !levels->activeInHierarchy()) return;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::SECODORY_GUN_SELECTION);
  engine::Log::Info("Called");
}
