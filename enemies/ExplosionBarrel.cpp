#include "enemies/ExplosionBarrel.h"

#include <algorithm>
#include <array>

#include "enemies/ZRDamage.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

using engine::Vec3;

void ExplosionBarrel::OnEnable() {
  if (engine::Node* fire = fireEffect.Get()) fire->SetActive(false);
}

bool ExplosionBarrel::isBurning() const {
  const engine::Node* fire = fireEffect.Get();
  return fire && fire->activeSelf();
}

void ExplosionBarrel::OnHit(const engine::RayHit& hit) { CatchFire(hit.point, hit.normal); }

void ExplosionBarrel::CatchFire(Vec3 point, Vec3 normal) {
  engine::Node* fire = fireEffect.Get();
  // Only the first hit counts: a later one neither moves the fire nor restarts the wait.
  if (!fire || fire->activeSelf()) return;
  fire->transform.SetPositionAndRotation(point, engine::Quat::Identity());
  if (normal.SqrMagnitude() > 0) fire->transform.SetRotation(engine::Quat::LookRotation(normal));
  fire->SetActive(true);
  CallLater("Explode", explosionWaitTime);
}

void ExplosionBarrel::Explode() {
  if (engine::Node* effect = explosionEffect.Get()) {
    effect->SetActive(true);
    effect->SetParent(nullptr);  // it stays when the barrel goes
  }
  const Vec3 centre = transform().position();
  std::array<engine::Collider*, kMostBlastColliders> found{};
  const int count = engine::Physics::OverlapSphere(centre, explosionRadius, found);
  // Handles first: a zone's owner may die and change the scene while the others are still to come.
  std::vector<engine::Ref<engine::Collider>> caught(found.begin(), found.begin() + count);
  std::vector<engine::RigidBody*> thrown;
  for (const auto& ref : caught) {
    engine::Collider* collider = ref.Get();
    if (!collider) continue;
    engine::Node& struck = collider->node();
    Vec3 toward = struck.transform.position() - centre;
    toward = toward.SqrMagnitude() > 0 ? toward.Normalized() : Vec3::Zero();
    // Every zone of an enemy inside the radius takes the damage, so an enemy is hurt once per zone.
    if (const ZRDamage* zone = struck.GetComponent<ZRDamage>()) {
      if (ZREnemyMain* owner = zone->aIController.Get()) owner->TakeDamage(damage, toward, true);
      continue;
    }
    if (ExplosionBarrel* other = struck.GetComponentInParent<ExplosionBarrel>(); other && other != this) {
      other->CatchFire(struck.transform.position() - toward * 0.1f, -toward);
    }
    engine::RigidBody* body = collider->attachedRigidBody();
    if (body && !body->isKinematic() && std::find(thrown.begin(), thrown.end(), body) == thrown.end()) {
      thrown.push_back(body);
      body->AddExplosionForce(blastImpulse, centre, explosionRadius, blastLift, engine::ForceMode::Impulse);
    }
  }
  node().SetActive(false);
}
