/*
 * Runs one flight of a pooled projectile, from activation to its return to the pool. Enabling arms
 * the lifetime timer and restarts the trail, each frame moves the node forward, and a contact or a
 * solid trigger overlap goes to Hit, which applies the blast when damage is on. Timer and Hit both
 * finish in Deactivate.
 */
#include "enemies/ZRBullet.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/ObjectPool.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZRJeepController.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/TrailRenderer.h"

// CallLater and CancelCalls refer to the method by this string, so the spelling must match theirs.
void ZRBullet::RegisterMethods(engine::MethodTable& m) { m.Add("Deactivate", &ZRBullet::Deactivate); }

void ZRBullet::OnEnable() {
  CallLater("Deactivate", lifetime);
  // No streak from where the copy last was to where it starts now.
  if (trailRenderer) StartRoutine(RestartTrail());
}

// Covers a copy switched off by other means than Deactivate: a call left over would cut its next
// flight short.
void ZRBullet::OnDisable() { CancelCalls("Deactivate"); }

engine::Routine ZRBullet::RestartTrail() {
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(false);
  co_await engine::NextFrame();
  // The handle is read again because the renderer may have been destroyed during the frame's wait.
  if (engine::TrailRenderer* trail = trailRenderer.Get()) {
    trail->Clear();
    trail->SetEnabled(true);
  }
}

// With the defaults, 10 m/s for 3 s, a copy that meets nothing covers about 30 m.
void ZRBullet::OnFrame() { transform().Translate(engine::Vec3::Forward() * (speed * engine::Time::deltaTime())); }

void ZRBullet::OnContactBegin(const engine::Contact&) { Hit(); }

void ZRBullet::OnTriggerBegin(engine::Collider& other) {
  if (!other.isTrigger()) Hit();
}

void ZRBullet::Hit() {
  // Two things met in one step: the first one spent it.
  if (!node().activeInHierarchy()) return;
  if (isShouldDamage) {
    const engine::Vec3 at = transform().position();
    ZRDamage::DamageZonesInRadius(at, explosionRadius, damage);
    ThrowGunnersInRadius(at);
    ObjectPool* pool = ObjectPool::instance.Get();
    const engine::Node* effect = explosionObject.Get();
    if (engine::Node* blast = pool && effect ? pool->GetObjectForType(effect->name, false) : nullptr) {
      blast->transform.SetPosition(at);
    }
  }
  Deactivate();
}

void ZRBullet::ThrowGunnersInRadius(engine::Vec3 at) const {
  std::array<engine::Collider*, ZRDamage::kMaxBlastColliders> found;
  // Only the first `count` entries are filled in, and colliders beyond the array's size take no
  // part in the blast.
  const int count = engine::Physics::OverlapSphere(at, explosionRadius, found);
  // Handles: a gunner thrown off changes his bodies; each gunner is thrown once per blast, however
  // many of his colliders are in reach.
  std::vector<engine::Ref<engine::Collider>> inReach(found.begin(), found.begin() + count);
  std::vector<engine::Ref<ZRJeepController>> thrown;
  for (const auto& ref : inReach) {
    engine::Collider* collider = ref.Get();
    ZRJeepController* gunner = collider ? collider->node().GetComponent<ZRJeepController>() : nullptr;
    if (!gunner || std::find(thrown.begin(), thrown.end(), gunner) != thrown.end()) continue;
    thrown.emplace_back(gunner);
    gunner->OnDamage(at);
  }
}

void ZRBullet::Deactivate() {
  CancelCalls("Deactivate");
  if (ObjectPool* pool = ObjectPool::instance.Get()) {
    pool->PoolObject(&node());
  } else {
    node().SetActive(false);
  }
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}
