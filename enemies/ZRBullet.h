#pragma once
// A pooled projectile that flies straight ahead along its own forward axis. Set to do damage, it
// explodes on the first solid thing it meets: every wave-enemy hit zone within its radius is hurt and
// a pooled explosion effect is placed there. Either way it goes back to the pool on contact, or once its
// lifetime is over. The rocket launcher and the air-strike plane fire it.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class TrailRenderer;
}

class ZRBullet : public engine::Component {
  ENGINE_COMPONENT(ZRBullet)
 public:
  float speed = 10;                               ///< metres per second along its forward axis
  float lifetime = 3;                             ///< seconds before it goes back to the pool unspent
  float explosionRadius = 5;                      ///< reach of the blast, metres
  float damage = 150;                             ///< damage to each hit zone in reach
  bool isShouldDamage = false;                    ///< explodes on contact (off: it only vanishes)
  engine::Ref<engine::Node> explosionObject;      ///< explosion effect template, taken from the pool by name
  engine::Ref<engine::TrailRenderer> trailRenderer;  ///< optional smoke trail

  static void RegisterMethods(engine::MethodTable& m);

  /// Schedules the return to the pool; a trail starts afresh at the new place.
  void OnEnable() override;
  void OnDisable() override;
  /// Flies on.
  void OnFrame() override;
  void OnContactBegin(const engine::Contact& collision) override;
  /// Trigger volumes are not something it meets; a solid collider (its own collider being a trigger) is.
  void OnTriggerBegin(engine::Collider& other) override;

  /// Back to the pool (the pending return cancelled, the trail cleared).
  void Deactivate();

 private:
  void Hit();
  /// Throws off every jeep gunner with a collider inside the blast.
  void ThrowGunnersInRadius(engine::Vec3 at) const;
  engine::Routine RestartTrail();
};
