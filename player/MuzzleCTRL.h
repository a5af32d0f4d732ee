#pragma once
// Animation events of a gun-holding character model: the muzzle flash on and off, two fixed gun-hold
// poses, and dropping the gun (it leaves the hand and falls with a body and its box collider).
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class MeshRenderer;
}

class MuzzleCTRL : public engine::Component {
  ENGINE_COMPONENT(MuzzleCTRL)
 public:
  engine::Ref<engine::MeshRenderer> muzzle;  ///< the flash
  engine::Ref<engine::Node> Gun;

  static void RegisterMethods(engine::MethodTable& m);

  void EnableMuzzli();
  void DisableMuzzli();
  void DetachWeapon();
  void GunIdlePosition();
  void GunShootPosition();
};
