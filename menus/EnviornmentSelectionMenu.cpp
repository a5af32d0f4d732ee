#include "menus/EnviornmentSelectionMenu.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"
#include "menus/ModeScenes.h"

void EnviornmentSelectionMenu::RegisterMethods(engine::MethodTable& m) {
  m.Add("SelectEnviornMent", &EnviornmentSelectionMenu::SelectEnviornMent);
  m.Add("UnlockEnviornment", &EnviornmentSelectionMenu::UnlockEnviornment);
}

MainMenuManager* EnviornmentSelectionMenu::Menu() const {
  return menuManger ? menuManger.Get() : MainMenuManager::Instance.Get();
}

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("EnviornmentSelectionMenu: no player data to choose environment ", id, " in");
    return;
  }
  if (loading_) return;  // the chosen scene is on its way
  PlayerDataSerializeable& record = holder->playerData;
  record.CurrentEnvironment = id;
  const PlayerEnvironment* entry = FindEnvironment(record, id);
  if (!entry) {
    // Without an entry nothing says the environment is open, so nothing is loaded for free.
    engine::Log::Error("EnviornmentSelectionMenu: the record has no environment ", id);
    return;
  }
  MainMenuManager* menu = Menu();
  if (entry->isLocked) {
    if (menu) menu->showSubMenu(record.PlayerGold >= entry->UnlockPrice ? SubMenuNames::ENV_UNLOCK_POPUP : SubMenuNames::OUT_OF_CASH);
    return;
  }
  const std::string scene = EnvironmentScene(id);
  if (scene.empty()) {
    engine::Log::Error("EnviornmentSelectionMenu: environment ", id, " has no scene");
    return;
  }
  loading_ = true;
  engine::Scenes::Load(scene);
  if (menu) menu->showSubMenu(SubMenuNames::LOADING);
  MenuCustomEvent("SelectEnviroment", {{"Enviroment", std::to_string(id)}});
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("EnviornmentSelectionMenu: no player data to unlock an environment in");
    return;
  }
  PlayerDataSerializeable& record = holder->playerData;
  const int id = record.CurrentEnvironment;
  PlayerEnvironment* entry = FindEnvironment(record, id);
  // Paid once: a second confirm, or one for an environment already open, charges nothing.
  if (!entry || !entry->isLocked) return;
  if (record.PlayerGold < entry->UnlockPrice) {
    // The gold changed since the popup opened: say what is missing instead of going below zero.
    if (MainMenuManager* menu = Menu()) menu->showSubMenu(SubMenuNames::OUT_OF_CASH);
    return;
  }
  record.PlayerGold -= entry->UnlockPrice;
  entry->isLocked = false;
  holder->Save();
  if (MainMenuManager* menu = Menu()) menu->RefreshData();
  SelectEnviornMent(id);
  MenuCustomEvent("UnlockEnviroment", {{"Enviroment", std::to_string(id)}});
}
