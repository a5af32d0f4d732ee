#pragma once
// The gunner of an enemy jeep in the wave levels. The jeep drives along a spline; the gunner keeps his
// body turned toward the player and fires his gun at a fixed rate, the jeep halts in a stop trigger, and
// an explosive projectile nearby throws the gunner off as a ragdoll, which ends his fire. The gunner
// has no health and is never counted as a kill.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine {
class Animator;
class AudioSource;
class RigidBody;
class SplineFollower;
}  // namespace engine
class ZRAIWeapon;

class ZRJeepController : public engine::Component {
  ENGINE_COMPONENT(ZRJeepController)
 public:
  static constexpr float kTurnRate = 50;     ///< body turn: slerp factor per second
  static constexpr float kBlastForce = 100;  ///< ragdoll push at the blast's centre, newton-seconds
  static constexpr float kBlastLift = 0.5f;  ///< upward part added to the push's direction

  engine::Ref<engine::SplineFollower> splineController;  ///< moves the jeep along its spline
  engine::Ref<ZRAIWeapon> currentAIWeapon;               ///< the gun's data
  engine::Ref<engine::Node> targetTransform;             ///< the player's aim bone (found on the first frame)
  float randomFireRate = 1;                              ///< shots per second
  engine::Vec3 offsetVector;                             ///< aim offset, as the AI shooters use it
  engine::Ref<engine::AudioSource> audioSource;          ///< fire sounds
  uint32_t enemyLayerMask = engine::LayerMask::All;      ///< what the shot ray can hit
  engine::Ref<engine::Node> enemyTransform;              ///< the gunner's body, turned toward the player
  bool isShootingEnabled = true;                         ///< the fire sequence runs while true

  /// Ragdoll held still, the target found, the fire sequence started.
  void OnFirstFrame() override;
  /// A stop trigger halts the jeep.
  void OnTriggerBegin(engine::Collider& other) override;
  /// An explosion at `hitPoint`: the gunner falls off as a ragdoll thrown away from it and stops firing.
  void OnDamage(engine::Vec3 hitPoint);

  /// Game time of the next shot.
  float nextShotTime() const { return nextFireTime; }
  /// The result of the last shot ray (empty after a miss).
  const engine::RayHit& lastHit() const { return hit; }
  /// Every rigid body of the gunner, found on the first frame.
  const std::vector<engine::Ref<engine::RigidBody>>& ragdollBodies() const { return ragdollRigidbodies; }

 private:
  engine::Routine FireSequence();
  void FireOneShot();
  void TurnTowardTarget();

  std::vector<engine::Ref<engine::RigidBody>> ragdollRigidbodies;
  float nextFireTime = 0;
  engine::Quat fireRotation = engine::Quat::Identity();
  engine::Ref<engine::Animator> animator;
  engine::RayHit hit;
};
