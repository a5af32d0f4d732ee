#pragma once
// A gunner of the first-person levels that watches a cone in front of it (a machine-gun post, a
// drone): while it sees the player its gun and its body turn to him and it fires, one shot every
// 0.03 s, of which about one in seven hurts him. A post dies through its damage sink
// (MachineGunCtrl), its ragdoll falling; a drone breaks into pieces. Either counts one kill at once
// and is hidden 10 s later. The cone test here (`inFOV`) is the one the helicopter and the suicide
// bomber use too.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenPath.h"

class FOVDetection : public engine::Component {
  ENGINE_COMPONENT(FOVDetection)
 public:
  /// Colliders the cone test looks at around the gunner; any beyond are not seen.
  static constexpr int kOverlapBuffer = 100;
  /// Seconds between two shots of a burst.
  static constexpr float kShotSeconds = 0.03f;
  /// A shot hurts when a draw from 0 to 99 is above this (14 chances in 100).
  static constexpr int kHitDraw = 85;
  /// Seconds from the death to the body being hidden.
  static constexpr float kBodyHideDelay = 10.0f;
  /// Push of a drone's pieces per unit of the random draw.
  static constexpr float kPieceForce = 100.0f;

  engine::Ref<engine::Node> myTransform;  ///< own node, taken at start
  engine::Ref<engine::Node> player;       ///< the first-person player, taken at start
  float maxAngle = 45;                    ///< half-angle of the view cone, degrees
  float maxRadius = 40;                   ///< view distance and line-of-sight length, metres
  bool isInFov = false;                   ///< the player was seen in the last frame
  bool isDead = false;
  engine::Ref<engine::Node> gun;          ///< aimed straight at the player
  engine::Ref<engine::Node> parentRoot;   ///< turned toward the player about the vertical only
  engine::Ref<engine::Node> muzzle;       ///< muzzle flash, toggled at each shot
  float PlayerDamage = 5;                 ///< damage of a shot that hurts
  engine::Ref<engine::Node> Ragdol;       ///< the gunner's ragdoll body
  engine::Vec3 rayOrigin;                 ///< scratch values of the last shot
  engine::Vec3 targetDir;
  engine::Vec3 targetPos;
  uint32_t playerMask = engine::LayerMask::All;  ///< layers of the line-of-sight ray
  engine::Ref<engine::MinimapItem> MMIcon;       ///< minimap icon, found in the children at start
  engine::Ref<engine::TweenPath> flightPath;     ///< a drone's flight path
  std::vector<engine::Ref<engine::Collider>> rigColliders;    ///< colliders under Ragdol
  std::vector<engine::Ref<engine::RigidBody>> rigRigidbodies;  ///< rigid bodies under Ragdol
  bool isADrown = false;                  ///< the gunner is a drone

  static void RegisterMethods(engine::MethodTable& m);

  /// The cone test: `target`'s collider is within `maxRadius` of `checking`, in the cone of
  /// `maxAngle` degrees about its forward direction (flattened to the ground plane) and the first
  /// thing a ray from `checking` toward it along `mask` meets.
  static bool inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle, float maxRadius,
                    uint32_t mask = engine::LayerMask::All);

  /// Takes the player, the icon, starts firing and makes the ragdoll kinematic.
  void OnFirstFrame() override;
  /// Watches the cone; turns the gun and body to a player in view.
  void OnFrame() override;

  /// Fires while the player is in view, until his hit points are gone.
  engine::Routine StartFiring();
  /// The gunner dies: a kill, the ragdoll falls (a drone's pieces fly), hidden kBodyHideDelay later.
  void EnemyDie();
  /// Collects the ragdoll's colliders and bodies and makes the bodies kinematic.
  void DisableRagdol();
  /// Hides the ragdoll (called by name after the death).
  void DisableBody();
  /// Shots that hurt the player so far.
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
