#pragma once
// The camera of the cinematic bullet: its animation's speed-up event puts the game back to normal
// speed and sends the bullet off fast with its trail.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TrailRenderer;
}
class ZR_Bullet;

class ZR_BulletCamera : public engine::Component {
  ENGINE_COMPONENT(ZR_BulletCamera)
 public:
  /// speedMultiplier per metre of the bullet's distance at the speed-up.
  static constexpr float kSpeedUpPerMetre = 1.9f;

  engine::Ref<ZR_Bullet> ZrBullet;               ///< the bullet
  engine::Ref<engine::TrailRenderer> renderer;   ///< the bullet's trail

  static void RegisterMethods(engine::MethodTable& m);

  /// Animation event: time scale 1, the bullet's speedMultiplier = distance x 1.9, its effect restarted
  /// and the trail on.
  void OnSpeedUPAnimation();
};
