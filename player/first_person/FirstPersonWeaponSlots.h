#pragma once
// The first-person weapon holder. The rest of the class (slots from the player record, ammunition
// checks, pickups) comes with the first-person weapon slots feature.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class FirstPersonWeaponSlots : public engine::Component {
  ENGINE_COMPONENT(FirstPersonWeaponSlots)
 public:
  /// The player's weapon holder; set when it is created.
  static inline engine::Ref<FirstPersonWeaponSlots> instance;

  std::vector<engine::Ref<engine::Node>> weaponOrder;  ///< weapon objects; slot = gun id + 1, slot 0 empty

  void OnCreate() override { instance = this; }
};
