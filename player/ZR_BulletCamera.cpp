/*
 * Ends the slow motion through an animation event found by its registered name, and works without
 * a bullet or trail.
 */
#include "player/ZR_BulletCamera.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/rendering/TrailRenderer.h"
#include "player/ZR_Bullet.h"

void ZR_BulletCamera::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnSpeedUPAnimation", &ZR_BulletCamera::OnSpeedUPAnimation);
}

void ZR_BulletCamera::OnSpeedUPAnimation() {
  engine::Time::SetTimeScale(1);
  if (ZR_Bullet* bullet = ZrBullet.Get()) {
    // Replaces the starting multiplier of 100; a distance of 100 gives 190.
    bullet->speedMultiplier = bullet->distance * kSpeedUpPerMetre;
    if (engine::Node* effect = bullet->bulletEffect.Get()) {
      // Switching off first makes the already active effect start again.
      effect->SetActive(false);
      effect->SetActive(true);
    }
  }
  if (engine::TrailRenderer* trail = renderer.Get()) trail->SetEnabled(true);
}
