#pragma once
// A sphere collider of `radius` around `center` (scaled by the largest axis of the node's scale).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  /// Local metres.
  float radius() const { return radius_; }
  void SetRadius(float localMetres) { WriteSetting(radius_, localMetres); }

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
