#pragma once
// Brings a panel in front of the full-screen menus: while a menu other than the main menu is on screen
// in the menu scene, the panel moves toward the viewer (local z -1200); otherwise it sits at 0.
#include "engine/Component.h"

namespace engine {
class Node;
}

class PanelViewHandler : public engine::Component {
  ENGINE_COMPONENT(PanelViewHandler)
 public:
  static constexpr float kPanelDepth = -1200;
  /// The depth the store tab and the out-of-cash popup take over the menus.
  static constexpr float kOutOfCashDepth = -1500;

  void OnEnable() override;

  /// Sets `panel`'s local z to `depth` while a menu other than the main menu is on screen in the menu
  /// scene, else to 0; x and y stay.
  static void PlaceOverMenu(engine::Node& panel, float depth);
};
