/*
 * Fires pooled missiles one by one once the cart has passed FiringPosition, until missileCount is
 * reached. Enabling rewinds both the cart and the count, so the strike can run again.
 */
#include "enemies/ZRAirStrikeController.h"

#include "core/ObjectPool.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/kits/TrackCart.h"

void ZRAirStrikeController::OnEnable() {
  currentCount = 0;
  if (engine::TrackCart* cart = dollyCart.Get()) cart->position = 0;
}

void ZRAirStrikeController::OnFrame() {
  const engine::TrackCart* cart = dollyCart.Get();
  if (!cart || cart->position <= FiringPosition || currentCount >= missileCount) return;
  const float now = engine::Time::time();
  if (now <= missileTime + firingInterval) return;
  // Counted before firing, so an attempt that finds no template or pool still uses up a missile,
  // and the error is logged at most missileCount times per run.
  currentCount += 1;
  missileTime = now;
  FireMissile();
}

void ZRAirStrikeController::FireMissile() {
  const engine::Node* missile = projectileTemplate.Get();
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!missile || !pool) {
    engine::Log::Error("ZRAirStrikeController '", name(), "': no missile template or no object pool; nothing is fired");
    return;
  }
  engine::Node* copy = pool->GetObjectForType(missile->name, false);
  if (!copy) return;
  if (const engine::Node* from = firingPoint.Get()) {
    copy->transform.SetPositionAndRotation(from->transform.position(), from->transform.rotation());
  }
}
