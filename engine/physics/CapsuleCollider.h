#pragma once
// A capsule collider: `height` end to end along `direction`, caps of `radius`.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  /// Local metres.
  float radius() const { return radius_; }
  void SetRadius(float localMetres) { WriteSetting(radius_, localMetres); }
  /// End to end, local metres (never less than twice the radius in effect).
  float height() const { return height_; }
  void SetHeight(float localMetres) { WriteSetting(height_, localMetres); }
  /// Axis: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void SetDirection(int axis) { WriteSetting(direction_, axis); }

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
