/*
 * Sets a panel's local z from the current menu and scene, once per call; a later menu change does
 * not move the panel until it is enabled or placed again.
 */
#include "menus/PanelViewHandler.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "menus/MainMenuManager.h"

void PanelViewHandler::OnEnable() { PlaceOverMenu(node(), kPanelDepth); }

void PanelViewHandler::PlaceOverMenu(engine::Node& panel, float depth) {
  const MainMenuManager* menu = MainMenuManager::Instance.Get();
  const bool overMenu =
      menu && menu->currentMenuName != MenuNames::MAIN_MENU && engine::Scenes::ActiveName() == "UIScene";
  engine::Vec3 p = panel.transform.localPosition();
  p.z = overMenu ? depth : 0;
  panel.transform.SetLocalPosition(p);
}
