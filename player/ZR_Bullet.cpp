/*
 * Starts the cinematic flight in slow motion and moves the bullet through a multiplier that the
 * camera's speed-up event later replaces.
 */
#include "player/ZR_Bullet.h"

#include "engine/Clock.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

void ZR_Bullet::RegisterMethods(engine::MethodTable& m) { m.Add("OnBulletMesh", &ZR_Bullet::OnBulletMesh); }

void ZR_Bullet::OnFirstFrame() {
  SetShown(hitCamera, false);
  SetShown(fastHitCamera, false);
  SetShown(bulletEffect, true);
  SetShown(realBullet, false);
  // Counted in game time: at scale 0.5, the default 0.1 seconds lasts about 0.2 real seconds.
  CallLater("OnBulletMesh", bulletActiveTime);
  engine::Time::SetTimeScale(kSlowTimeScale);
  speedMultiplier = kStartMultiplier;
}

void ZR_Bullet::OnFixedStep() {
  transform().Translate(engine::Vec3::Forward() * (speed * engine::Time::fixedDeltaTime() * speedMultiplier));
}

void ZR_Bullet::OnBulletMesh() { SetShown(realBullet, true); }
