/*
 * Works out where an AI weapon's shots go and what they do on impact. Aim is taken once per shot,
 * Pellet then strays from it for each pellet, and Strike passes on a hit.
 */
#include "enemies/ZRAIWeapon.h"

#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/ParticleSystem.h"
#include "levels/ZRHurdleBreaker.h"
#include "levels/ZrPlayerUIController.h"

using engine::Quat;
using engine::Vec3;

AIShotAim ZRAIWeapon::Aim(Vec3 targetPosition, Vec3 offset) {
  engine::Node& muzzle = firePoint ? *firePoint : node();
  muzzle.transform.LookAt(targetPosition + offset);
  AIShotAim aim;
  aim.origin = muzzle.transform.position();
  const Vec3 toTarget = (targetPosition - offset) - aim.origin;
  const Vec3 forward = muzzle.transform.forward();
  // The muzzle points at the target plus the offset, the shot at the target minus it. With a
  // target 10 m away, a 1 m sideways offset puts them about 11 degrees apart, within the default
  // 20; at 2 m it is about 23, so the shot follows the muzzle.
  aim.base = Vec3::Angle(forward, toTarget) < maxFiringAngle ? Quat::LookRotation(toTarget) : Quat::LookRotation(forward);
  return aim;
}

Vec3 ZRAIWeapon::Pellet(const AIShotAim& aim, Quat& rotation) {
  const float a = engine::Random::Float(-InAccuracy, InAccuracy);
  const float b = engine::Random::Float(-InAccuracy, InAccuracy);
  rotation = aim.base * Quat::Euler(a, b, 0);
  engine::ParticleSystem* tracer = bulletParticle.Get();
  if (!tracer) return rotation * Vec3::Forward();
  tracer->transform().SetRotation(rotation);
  return tracer->transform().forward();
}

void ZRAIWeapon::Strike(const engine::RayHit& hit) const {
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) side->SpawnParticle(hit, DamageToPlayer);
  if (hit.collider && hit.collider->node().layer == kHurdleLayer) {
    if (auto* hurdle = hit.collider->node().GetComponentInParent<ZRHurdleBreaker>()) hurdle->TakeDamage(kHurdleDamage);
  }
}
