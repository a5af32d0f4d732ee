/*
 * Free functions that look up a global instance on each call and forward to it, so menu code needs
 * no null checks of its own.
 */
#include "menus/MenuEvents.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "menus/MainMenuManager.h"
#include "services/EventAnalyticsScript.h"

void MenuEvent(std::string_view name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

void MenuCustomEvent(std::string_view name, const engine::AnalyticsTable& table) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddCustomEvent(name, table);
}

void ShowNoVideoPopup(std::string_view who) {
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  // A missing menu and a menu without a popup both end in the error log.
  if (engine::Node* popup = menu ? menu->noVideoPopup.Get() : nullptr) {
    popup->SetActive(true);
  } else {
    engine::Log::Error(who, ": no video ready and no popup to say so");
  }
}
