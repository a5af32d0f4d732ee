#pragma once
// RigidBody: puts its node under the physics simulation. Its colliders are the ones on its node and on
// children that have no rigid body of their own. Dynamic bodies are moved by the world and write their
// pose back to the node after each step; kinematic ones follow their node. Forces of every mode are
// kept until the next physics step (so a body switched from kinematic in the same call still gets them).
// Ragdolls are child bodies that start kinematic and are switched to dynamic.
#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

/// How AddForce and friends read their vector.
enum class ForceMode : uint8_t {
  Force,          ///< newtons, over the step, scaled by mass
  Impulse,        ///< newton-seconds, at once, scaled by mass
  Acceleration,   ///< m/s², over the step, ignoring mass
  VelocityChange  ///< m/s, at once, ignoring mass
};

/// Axes a body may not move along or turn about (bit flags, combine with |).
enum RigidBodyConstraints : uint32_t {
  FreezeNone = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class RigidBody : public Component {
  ENGINE_COMPONENT(RigidBody)
 public:
  // Settings are written through setters, which tell the body's record: a sync reads the settings of
  // only those bodies written since the last one.

  /// Kilograms (at least 1e-4 in effect).
  float mass() const { return mass_; }
  void SetMass(float kilograms) { Write(mass_, kilograms); }
  /// Linear drag, 1/s: each step v *= 1 / (1 + drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float perSecond) { Write(drag_, perSecond); }
  /// Angular drag, 1/s, same law.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond) { Write(angularDrag_, perSecond); }
  /// Pulled by the world's gravity.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool pulled) { Write(useGravity_, pulled); }
  /// Follows its node; pushes dynamic bodies, is never pushed.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic) { Write(isKinematic_, kinematic); }
  /// RigidBodyConstraints bits.
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t frozen) { Write(constraints_, frozen); }

  /// Linear velocity, m/s (the value set this frame until the next step applies it).
  Vec3 velocity() const;
  /// Sets the linear velocity (dynamic bodies; applied at once, or at the next step after a switch).
  void SetVelocity(Vec3 metresPerSecond);
  /// Angular velocity, radians/s about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);

  /// The body's world position (its node's), metres.
  Vec3 position() const;
  Quat rotation() const;
  /// Moves the body (and its node) to a world position now.
  void MovePosition(Vec3 worldPosition);
  void MoveRotation(Quat worldRotation);

  /// Adds a force through the body's centre (its node's origin).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// AddForce with the vector in the node's local axes.
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  /// Adds a force at a world point: it pushes and turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Adds a torque about world axes (N·m for Force; radians/s² for Acceleration, and so on).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
  /// An explosion of `force` at `position`: applied at the point of the body's colliders nearest to the
  /// centre, pointing away from the centre lowered by `upwardsModifier` metres, falling off linearly to
  /// zero at `radius` (radius 0: full force at any distance); nothing beyond the radius.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// True while the world has put the body to sleep (resting).
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  /// True while the body takes part in the world.
  bool isRegistered() const { return link_.entry != nullptr; }

  void OnEnable() final;
  void OnDisable() final;
  ~RigidBody() override;
  RigidBody() = default;
  RigidBody(const RigidBody&) = default;

 private:
  friend class PhysicsWorld;
  /// A setting changed or a force is waiting: the next sync reads the body again.
  void Changed();
  template <typename T>
  void Write(T& field, T value) {
    field = value;
    Changed();
  }

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  uint32_t constraints_ = FreezeNone;
  // Forces and velocity changes waiting for the next step (world axes).
  struct Pending {
    bool any = false;  // first: each step looks at it, next to the settings above
    Vec3 force, acceleration, impulse, velocityChange;
    Vec3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    std::optional<Vec3> velocity, angularVelocity;
  };
  Pending pending_;
  detail::PhysicsLink<detail::BodyEntry> link_;
};

}  // namespace engine
