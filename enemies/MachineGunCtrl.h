#pragma once
// The damage sink of a machine-gun post: shots on the post lower its health, and the hit that takes
// it to 0 or below kills the post's gunner. A spent post ignores later hits.
#include "engine/Component.h"
#include "engine/Object.h"

class FOVDetection;

class MachineGunCtrl : public engine::Component {
  ENGINE_COMPONENT(MachineGunCtrl)
 public:
  float health = 100;                   ///< hit points left
  engine::Ref<::FOVDetection> FOVDetection;  ///< the post's gunner

  void ApplyDamage(float damage);
};
