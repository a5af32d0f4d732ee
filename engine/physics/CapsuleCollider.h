#pragma once
// A capsule collider: `height` end to end along `direction`, caps of `radius`.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;  ///< local metres
  float height = 2.0f;  ///< end to end, local metres (never less than twice the radius in effect)
  int direction = 1;    ///< axis: 0 x, 1 y, 2 z

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace engine
