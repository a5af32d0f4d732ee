#pragma once
// One weapon of the third-person cover rig. Only the active weapon is switched on. "Zoom" drives it:
// pressing zooms the camera onto the crosshair; a sniper-style weapon fires when the button is released
// after a hold of more than `holdTimeToFire`, the machine gun fires every `fireRate` while the button is
// held past that time and its aim ray meets something. Each shot is a ray from the camera through the
// crosshair: an enemy hit zone (layer 15) takes damage or, for the killing shot on the last enemy, may
// start the last-bullet camera; a hurdle or barrel (layer 9) takes its own damage, and so does a civilian
// anywhere on its body; anything else gets
// an impact effect.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class ParticleSystem;
class UiRect;
}  // namespace engine
class CameraZoomInOut;
class CrossHairAnimator;
class ThirdPersonMover;
class ZRDamage;
class ZRFPSWeapon;

class ZRWeapon : public engine::Component {
  ENGINE_COMPONENT(ZRWeapon)
 public:
  /// Layer of the enemies' hit zones.
  static constexpr int kEnemyZoneLayer = 15;
  /// Layer of hurdles and barrels.
  static constexpr int kHurdleLayer = 9;
  /// Damage a shot deals to a hurdle.
  static constexpr float kHurdleDamage = 10;
  /// Hold (seconds) after which the release hint shows in the first campaign level.
  static constexpr float kReleaseHintHold = 1.0f;
  /// Hold (seconds) after which the machine gun gives up the release hint.
  static constexpr float kMachineGunHintHold = 0.5f;
  /// The last-bullet draw is Int(0, 100); a result above this starts the camera (49 chances in 100).
  static constexpr int kLastBulletDrawAbove = 50;
  /// Seconds the underwater blood effect stays.
  static constexpr float kFishBloodSeconds = 5.0f;

  engine::Ref<CameraZoomInOut> cameraZoomInOut;     ///< zoom of the player camera
  engine::Ref<engine::ParticleSystem> TraceParticles;  ///< muzzle point; tracer copies start here
  engine::Ref<engine::ParticleSystem> MuzzleParticles; ///< played on each machine-gun burst
  float maxDistance = 100;                          ///< length of every shot ray, metres
  float maxZoom = 30;                               ///< zoomed field of view handed to the zoom, degrees
  uint32_t layerMask = 0xFFFFFFFFu;                 ///< layers the shot rays meet
  int32_t damage = 100;                             ///< damage of one ray before the zone's multiplier
  engine::Ref<engine::AudioSource> audioSource;     ///< one-shot sounds
  engine::AudioClipRef bulletFireClip;              ///< played on each ray
  engine::AudioClipRef reloadClip;                  ///< played when the clip empties
  float zoomOutTime = 1;                            ///< idle seconds after a release before the zoom ends
  bool ZoomedIn = false;                            ///< the camera is zoomed for this weapon
  float holdTimeToFire = 1;                         ///< seconds of hold before a release fires / the machine gun starts
  float fireRate = 0.1f;                            ///< seconds between machine-gun bursts
  engine::Ref<engine::Node> weaponObject;           ///< the gun model in the player's hands
  bool isMachineGun = false;                        ///< automatic fire while held
  engine::Ref<ZRFPSWeapon> fpsWeapon;               ///< optional model shown while zoomed
  float inaccuracy = 1;                             ///< spread cone of the machine gun, degrees
  int32_t pelletsPerShot = 1;                       ///< rays per machine-gun burst
  engine::Ref<engine::UiRect> crosshair;            ///< this weapon's crosshair image
  engine::Ref<CrossHairAnimator> crosshairAnimator; ///< taken from the crosshair when switched on
  uint32_t zoomInLayers = 0xFFFFFFFFu;              ///< camera culling mask while zoomed
  engine::Ref<engine::Node> rocketObject;           ///< optional rocket resting on the launcher (a rocket weapon)
  engine::Ref<engine::Node> projectTileTemplate;    ///< optional projectile or tracer, taken from the pool by name
  bool HideCrossHairOnZoomOut = false;              ///< sniper-style: crosshair only while zoomed
  bool showLastBullet = true;                       ///< this weapon may start the last-bullet camera
  int32_t clipSize = 50;                            ///< bullets in a full clip
  int32_t currentBullets = 0;                       ///< bullets left in the clip
  bool isReloading = false;                         ///< the clip is being refilled
  float reloadTime = 2;                             ///< seconds a reload takes
  int32_t weaponAnimId = 0;                         ///< the player animator's "WeaponId" for this weapon
  engine::Ref<ThirdPersonMover> thirdPersonMover;   ///< the player's mover
  std::vector<engine::Ref<engine::AudioSource>> audioPool;  ///< fire-sound sources, grown on demand

  static void RegisterMethods(engine::MethodTable& m);

  /// The reload is over: a full clip and the hands back on the gun (run by name after `reloadTime`).
  void OnReloaded();
  /// The impact effect of the player side at the hit (the name is not used for the choice).
  void HitEffect(const engine::RayHit& hit, std::string_view particleName);

  /// The last shot ray's result; empty after a miss.
  const engine::RayHit& lastHit() const { return hit; }
  /// Where the last shot ray aimed: its hit point, or the point `maxDistance` along the ray after a miss.
  engine::Vec3 lastAimPoint() const { return aimPoint; }
  /// Result of this frame's aim test.
  bool isHittingTarget() const { return hittingTarget; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ZoomOut();
  bool IsHittingTarget();
  /// One ray; false when no shot was fired (the level is over, the last-bullet camera runs, or the clip
  /// emptied earlier in this burst).
  bool FireBullet(engine::Vec2 firePos);
  void HitObject(const engine::RayHit& shot, engine::Vec3 hitDirection);
  /// The killing shot on the last enemy may become the last bullet; true when it did.
  bool TryLastBullet(ZRDamage& zone, const engine::RayHit& shot, engine::Vec3 hitDirection);
  void AlertAnimals();
  void PlayPooledSound(const engine::AudioClipRef& clip);

  void MachineGunBurst(float now);
  void ReleaseShot();
  void StartReload();
  /// A pooled copy of the projectile template at `from`, facing the last aim point.
  void LaunchProjectile(engine::Vec3 from);
  /// Screen pixels of the crosshair the shots go through.
  engine::Vec2 CrosshairScreenPoint() const;
  engine::Camera* ShotCamera() const;
  void SetHandIK(bool on);

  float holdTime = 0;
  float LastUpTime = 0;
  float lastFireTime = 0;
  bool isReleaseTutorial = false;
  bool hittingTarget = false;
  engine::RayHit hit;  // pointers valid only while the shot is handled
  engine::Vec3 aimPoint;
};
