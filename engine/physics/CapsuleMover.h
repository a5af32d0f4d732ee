#pragma once
// CapsuleMover: the character controller. An upright capsule moved only by Move(delta), which slides
// along what it meets, climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and reports where
// it touched. Other bodies see it as a kinematic capsule (rays hit it, triggers notice it, dynamic
// bodies are pushed by it); it ignores triggers and the colliders of its own node and children.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

/// Where a Move touched something (bit flags).
enum CollisionFlags : uint32_t {
  CollidedNone = 0,
  CollidedSides = 1u << 0,
  CollidedAbove = 1u << 1,
  CollidedBelow = 1u << 2,
};

class CapsuleMover : public Collider {
  ENGINE_COMPONENT(CapsuleMover)
 public:
  /// End to end, local metres.
  float height() const { return height_; }
  void SetHeight(float localMetres) { WriteSetting(height_, localMetres); }
  /// Local metres.
  float radius() const { return radius_; }
  void SetRadius(float localMetres) { WriteSetting(radius_, localMetres); }
  float stepOffset = 0.3f;      ///< highest step climbed without a jump, metres
  float slopeLimit = 45.0f;     ///< steepest walkable slope, degrees
  float skinWidth = 0.08f;      ///< gap kept between the capsule and what it touches, metres
  float minMoveDistance = 0.0f; ///< shorter moves are ignored, metres

  /// Moves by `delta` world metres, sliding along obstacles; returns CollisionFlags bits.
  uint32_t Move(Vec3 delta);
  /// True when the last Move touched ground below.
  bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
  /// Flags of the last Move.
  uint32_t collisionFlags() const { return flags_; }
  /// Displacement of the last Move divided by the frame (or fixed step) time, m/s.
  Vec3 velocity() const { return velocity_; }

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    s.upright = true;
    return s;
  }

 private:
  friend class PhysicsWorld;
  float height_ = 2.0f;
  float radius_ = 0.5f;
  uint32_t flags_ = CollidedNone;
  Vec3 velocity_;
};

}  // namespace engine
