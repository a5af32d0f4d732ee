#pragma once
// The first-person kit's look: the values the kit's weapons and body write into the view. The kit
// turns nothing itself; a game's look component derives from this one and turns the view from its
// input, adding the weapon's kick (recoil) and aim angle.
#include "engine/Component.h"

namespace engine {

class KitLook : public Component {
  ENGINE_COMPONENT(KitLook)
 public:
  /// After the input, before the kit's body and weapons.
  static constexpr int ExecutionOrder = -40;

  float recoilX = 0;            ///< yaw kick, degrees (written by the weapon)
  float recoilY = 0;            ///< pitch kick, degrees (written by the weapon)
  float aimAngle = 0;           ///< extra yaw of the aim, degrees
  float playerMovedTime = -1;   ///< game time the body last moved, seconds
  bool dzAiming = false;        ///< dead-zone aiming: look input does not turn the view
  bool invertVerticalLook = false;
  bool thirdPerson = false;     ///< the kit's third-person view
};

}  // namespace engine
