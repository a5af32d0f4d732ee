#pragma once
// The first-person kit's camera controller, on the main camera: it names the player and weapon-holder
// objects (kit parts find each other through it) and moves the camera's field of view toward the
// zoom of the weapon in hand while the player is zoomed.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

class KitCamera : public Component {
  ENGINE_COMPONENT(KitCamera)
 public:
  Ref<Node> playerObj;    ///< the player (its KitPlayer)
  Ref<Node> weaponObj;    ///< the weapon holder (its KitWeaponSlots)
  float defaultFov = 60;  ///< field of view without zoom, degrees
  float zoomSpeed = 240;  ///< degrees per second of game time toward the wanted field of view

  /// The main camera's controller, or nullptr.
  static KitCamera* Main();

  void OnLateFrame() override;
};

}  // namespace engine
