#pragma once
// The gun data of one weapon child of an AI shooter (also used by the enemy jeep gunner): where its
// shots leave, how far they stray, how many pellets a shot fires, what a pellet does to the player, and
// the body that drops when its owner dies.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

namespace engine {
class Collider;
class ParticleSystem;
class RigidBody;
}  // namespace engine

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
};
