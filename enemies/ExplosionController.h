#pragma once
// A prop that breaks apart: its effect is left behind and switched on, its loose parts are cut loose
// and thrown away from its centre, and its intact parts are hidden. A scene event or an animation runs
// it.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ExplosionController : public engine::Component {
  ENGINE_COMPONENT(ExplosionController)
 public:
  static constexpr float kPartImpulse = 100;  ///< blast on each loose part, newton-seconds at the centre
  static constexpr float kBlastRadius = 20;   ///< metres
  static constexpr float kBlastLift = 20;     ///< metres below the centre the push comes from

  std::vector<engine::Ref<engine::Node>> partsToDeactive;  ///< hidden by the explosion
  std::vector<engine::Ref<engine::Node>> partsToExplode;   ///< thrown by it; each with a rigid body
  engine::Ref<engine::Node> particle;                      ///< effect switched on and left behind

  static void RegisterMethods(engine::MethodTable& m) { m.Add("Explode", &ExplosionController::Explode); }

  void Explode();
};
