#pragma once
// A barrel of the wave levels that catches fire where a shot hits it and explodes a while later: every
// hit zone of a wave enemy inside its radius takes its damage, loose bodies inside it are thrown by the
// blast, and a barrel caught in the blast catches fire in turn, so barrels standing together go off
// one after the other. The barrel's collider is on layer 9, where the player's shots look for hurdles
// and barrels.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/physics/Physics.h"

class ExplosionBarrel : public engine::Component {
  ENGINE_COMPONENT(ExplosionBarrel)
 public:
  /// The most colliders one blast looks at.
  static constexpr int kMostBlastColliders = 128;

  float explosionRadius = 5;                 ///< radius of the area damage, metres
  float damage = 150;                        ///< damage per hit zone inside the radius
  engine::Ref<engine::Node> explosionEffect; ///< off until the explosion, then left behind
  engine::Ref<engine::Node> fireEffect;      ///< off until the first hit
  float explosionWaitTime = 3;               ///< seconds from the first hit to the explosion
  float blastImpulse = 10;                   ///< push of the loose bodies at the centre, newton-seconds
  float blastLift = 1;                       ///< metres below the centre the push comes from

  static void RegisterMethods(engine::MethodTable& m) { m.Add("Explode", &ExplosionBarrel::Explode); }

  void OnEnable() override;
  /// A shot hit the barrel: it catches fire at the hit point (first hit only) and explodes later.
  void OnHit(const engine::RayHit& hit);
  /// The explosion: effect left behind, area damage, blast, neighbours set alight, barrel switched off.
  void Explode();
  /// True from the first hit on (the fire is burning or the barrel has gone off).
  bool isBurning() const;

 private:
  void CatchFire(engine::Vec3 point, engine::Vec3 normal);
};
