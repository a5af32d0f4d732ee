#pragma once
// The first-person kit's input state: what its player, weapons and slots read each frame. The kit
// fills nothing itself; a game's input component derives from this one and writes the fields from
// whatever controls it has, early in the frame (before the kit's own components run).
#include "engine/Component.h"

namespace engine {

class KitInput : public Component {
  ENGINE_COMPONENT(KitInput)
 public:
  /// Runs before the kit components that read it.
  static constexpr int ExecutionOrder = -50;

  // Requests the weapon and the zoom act on.
  bool fireHold = false;   ///< a shot is requested
  bool firePress = false;  ///< the fire control went down this frame
  bool zoomHold = false;   ///< the scope is requested
  bool zoomPress = false;  ///< the zoom control went down this frame (closes an open zoom)
  bool reloadPress = false;
  bool fireModePress = false;
  bool meleePress = false;

  // Body.
  float moveX = 0;  ///< -1..1, right positive
  float moveY = 0;  ///< -1..1, forward positive
  float lookX = 0;  ///< yaw delta this frame (look units)
  float lookY = 0;  ///< pitch delta this frame (look units)
  bool jumpHold = false;
  bool jumpPress = false;
  bool sprintHold = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool grenadeHold = false;

  // Other controls.
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool deadzonePress = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;

  // Weapon choice.
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0;

  // Directional pad: held while pushed that way; pressed only in the frame it leaves the centre that way.
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
};

}  // namespace engine
