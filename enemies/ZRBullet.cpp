#include "enemies/ZRBullet.h"

#include "core/ObjectPool.h"
#include "enemies/ZRDamage.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/TrailRenderer.h"

void ZRBullet::RegisterMethods(engine::MethodTable& m) { m.Add("Deactivate", &ZRBullet::Deactivate); }

void ZRBullet::OnEnable() {
  CallLater("Deactivate", lifetime);
  // No streak from where the copy last was to where it starts now.
  if (trailRenderer) StartRoutine(RestartTrail());
}

void ZRBullet::OnDisable() { CancelCalls("Deactivate"); }

engine::Routine ZRBullet::RestartTrail() {
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(false);
  co_await engine::NextFrame();
  if (engine::TrailRenderer* trail = trailRenderer.Get()) {
    trail->Clear();
    trail->SetEnabled(true);
  }
}

void ZRBullet::OnFrame() { transform().Translate(engine::Vec3::Forward() * (speed * engine::Time::deltaTime())); }

void ZRBullet::OnContactBegin(const engine::Contact&) { Hit(); }

void ZRBullet::OnTriggerBegin(engine::Collider& other) {
  if (!other.isTrigger) Hit();
}

void ZRBullet::Hit() {
  // Two things met in one step: the first one spent it.
  if (!node().activeInHierarchy()) return;
  if (isShouldDamage) {
    const engine::Vec3 at = transform().position();
    ZRDamage::DamageZonesInRadius(at, explosionRadius, damage);
    ObjectPool* pool = ObjectPool::instance.Get();
    const engine::Node* effect = explosionObject.Get();
    if (engine::Node* blast = pool && effect ? pool->GetObjectForType(effect->name, false) : nullptr) {
      blast->transform.SetPosition(at);
    }
  }
  Deactivate();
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
