#pragma once
// The bullet of the last-bullet camera: it leaves its parent, shows the bullet and gun of the weapon
// in use, slows the game to 0.05 and flies toward MConstants::LastBulletTarget with its own camera.
// At 3 m the camera detaches for the closing shot (time scale 0.3) and blood is spilt; below 0.2 m,
// in a later frame, the target's hit zone takes 999 damage and the bullet goes 2 s later. A target
// without a wave hit zone (the hunting levels), or one that is gone, ends the level as a win instead,
// unless the level has already ended. The time scale is not restored.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/Audio.h"

namespace engine {
class RigidBody;
}

class movebullet : public engine::Component {
  ENGINE_COMPONENT(movebullet)
 public:
  /// Game time scale while the bullet flies.
  static constexpr float kFlightTimeScale = 0.05f;
  /// Game time scale from the closing shot on.
  static constexpr float kClosingTimeScale = 0.3f;
  /// Metres from the target at which the camera detaches.
  static constexpr float kDetachDistance = 3.0f;
  /// Metres from the target below which the bullet hits.
  static constexpr float kHitDistance = 0.2f;
  /// Damage the hit deals to the target's enemy.
  static constexpr float kKillDamage = 999.0f;
  /// Flight speed from the first frame, metres per second of game time.
  static constexpr float kFlightSpeed = 30.0f;
  /// Game seconds the detached camera lives.
  static constexpr float kCameraLifetime = 2.5f;
  /// Game seconds from the hit to the removal of the bullet.
  static constexpr float kDestroyDelay = 2.0f;
  /// Clip the detached camera plays.
  static constexpr const char* kZoomOutClip = "LastBulletZoomOutAnim";

  float Speed = 1;                               ///< metres per second of game time (30 from the first frame)
  engine::Ref<engine::Node> bloodParticles;      ///< blood effect placed on the target
  engine::Ref<engine::Node> bulletMesh;          ///< the flying bullet's model
  engine::Ref<engine::Node> Cam1;                ///< the kill camera
  engine::AudioClipRef bulletHitSound;           ///< played once at the hit
  std::vector<engine::Ref<engine::Node>> bullets;       ///< bullet look per third-person weapon index
  std::vector<engine::Ref<engine::Node>> bulletSparks;  ///< spark trail per weapon index
  std::vector<engine::Ref<engine::Node>> dummyGuns;     ///< gun model per weapon index
  engine::Vec3 lastHitPoint;                     ///< where the weapon's ray hit (written by the weapon)

  static void RegisterMethods(engine::MethodTable& m);

  /// Leaves the parent keeping the world pose, turns to the target and shows the weapon's bullet.
  void OnCreate() override;
  /// Hides the HUD's indicator canvas.
  void OnEnable() override;
  /// Switches the gameplay camera back on.
  void OnDisable() override;
  /// Slows the game, shows the gun and starts the shot; the gameplay camera goes off.
  void OnFirstFrame() override;
  /// Flight, closing shot and hit.
  void OnFrame() override;

  /// The end: the last-bullet flag clears, the indicator canvas returns and the bullet is destroyed.
  void DestroyThis();

  bool running() const { return run; }
  bool cameraDetached() const { return camDeattach; }
  /// The weapon index whose bullet, sparks and gun are in use.
  int32_t bulletNo() const { return _bulletNo; }

 private:
  engine::Routine Shoot();
  void Fly(engine::Node& target);
  void Hit(engine::Node& target);
  void BloodEffect(engine::Node& target);
  /// The target has no enemy hit zone or is gone: the level is won unless it has already ended.
  void EndWithoutHit();
  engine::Node* Variant(const std::vector<engine::Ref<engine::Node>>& list) const;

  engine::Ref<engine::RigidBody> rb;
  bool run = false;
  bool camDeattach = false;
  int32_t _bulletNo = 0;
  engine::Ref<engine::Node> _currentGun;
  engine::Ref<engine::AudioSource> _audioSource;
};
