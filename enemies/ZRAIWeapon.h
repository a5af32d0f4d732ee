#pragma once
// The gun data of one weapon child of an AI shooter (also used by the enemy jeep gunner): where its
// shots leave, how far they stray, how many pellets a shot fires, what a pellet does to the player, and
// the body that drops when its owner dies.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Math.h"
#include "engine/audio/Audio.h"

namespace engine {
class Collider;
class ParticleSystem;
class RigidBody;
struct RayHit;
}  // namespace engine

/// One shot's aim, taken once before its pellets: where they leave and the rotation they stray from.
struct AIShotAim {
  engine::Vec3 origin;
  engine::Quat base = engine::Quat::Identity();
};

class ZRAIWeapon : public engine::Component {
  ENGINE_COMPONENT(ZRAIWeapon)
 public:
  engine::Ref<engine::ParticleSystem> bulletParticle;  ///< tracers; its transform takes each pellet's rotation
  engine::Ref<engine::ParticleSystem> muzzleParticle;  ///< muzzle flash, played once per shot
  engine::Ref<engine::Node> firePoint;                 ///< muzzle: origin of rays and projectiles
  float InAccuracy = 2;                                ///< spread, degrees about each of two axes
  float maxFiringAngle = 20;                           ///< degrees off the muzzle beyond which pellets follow the muzzle
  int32_t pelletsPerShot = 1;                          ///< pellets per shot
  engine::AudioClipRef fireAudio;                      ///< played once per pellet
  engine::AudioClipRef reloadAudio;                    ///< reload sound
  engine::Ref<engine::RigidBody> weaponRB;             ///< the weapon's body, dropped at its owner's death
  engine::Ref<engine::Collider> weaponCollider;        ///< enabled when the weapon is dropped
  float DamageToPlayer = 2;                            ///< damage one pellet ray does to the player
  engine::Ref<engine::Node> projectTileTemplate;       ///< optional pooled projectile fired per pellet
  int32_t magazineSize = 30;                           ///< shots per magazine
  float reloadTime = 2;                                ///< seconds

  static constexpr float kShotRange = 250;     ///< metres of a pellet's ray
  static constexpr float kHurdleDamage = 10;   ///< what a pellet does to a hurdle it strikes
  static constexpr int kHurdleLayer = 9;

  /// Turns the muzzle onto `targetPosition + offset` and takes the shot's aim: toward the target
  /// (less the offset) while that is within `maxFiringAngle` of the muzzle, else straight out of it.
  AIShotAim Aim(engine::Vec3 targetPosition, engine::Vec3 offset);
  /// One pellet's rotation: the aim strayed by up to `InAccuracy` about two axes (two random draws).
  /// The tracers take it; the pellet's direction is returned.
  engine::Vec3 Pellet(const AIShotAim& aim, engine::Quat& rotation);
  /// What a pellet's ray struck: the player side shows the hit and takes its damage, a hurdle its share.
  void Strike(const engine::RayHit& hit) const;
};
