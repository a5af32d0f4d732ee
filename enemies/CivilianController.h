#pragma once
// A civilian of a hunting or cover-shooter level. It stands idle until the level alerts it, then
// runs to its escape point. A shot that takes its health to 0 kills it (once): it falls as a ragdoll
// pushed away from the hit, the level is lost, and it is hidden 2 s later. Shots reach it through the
// first-person and third-person hit dispatch (its colliders lie on the enemies' layer 13).
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/kits/Outline.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"

class CivilianController : public engine::Component, public IDamageable {
  ENGINE_COMPONENT(CivilianController)
 public:
  /// Layer of a civilian's colliders: the layer both weapons hand to the game's other targets.
  static constexpr int kLayer = 13;
  /// Seconds from the death to the body being hidden.
  static constexpr float kRemoveDelay = 2.0f;
  /// Push of the ragdoll from the hit point.
  static constexpr float kDeathForce = 10.0f;

  float currentHealth = 100;
  float maxHealth = 100;
  engine::Ref<engine::NavAgent> navigationAgent;
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::RigidBody>> ragdollRigidbodies;
  bool isCanEsape = true;                   ///< it flees when alerted
  engine::Ref<engine::Node> escapePoint;
  engine::Ref<engine::Node> ExtraObject;    ///< hidden when it flees or dies
  engine::Ref<engine::Outline> outline;     ///< highlight, off when it flees or dies
  bool killed = false;

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes its parts, stands idle and registers with the level.
  void OnFirstFrame() override;

  /// The level tells the civilian the shooting has started: it runs to its escape point.
  void OnAlert();
  void TakeDamage(float pDamage, engine::Vec3 hitPoint, engine::Vec3 hitNormal, bool explosiveForce) override;
  void RemoveBosdy();
  /// Makes every ragdoll body kinematic.
  void DisableRagdoll();

 private:
  void Die(engine::Vec3 hitPoint);
  void HideExtras();
};
