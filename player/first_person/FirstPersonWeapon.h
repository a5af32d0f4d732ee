#pragma once
// One first-person weapon. The rest of the class (ammunition, the shot, hit dispatch) comes with the
// first-person weapon feature.
#include "engine/Component.h"

class FirstPersonWeapon : public engine::Component {
  ENGINE_COMPONENT(FirstPersonWeapon)
 public:
  bool haveWeapon = false;  ///< the player owns this weapon
};
