#pragma once
// A weapon of the first-person kit: a clip and a reserve, shots on a fire-rate clock, a reload
// sequence, an off-hand melee swing, the zoom settings and the weapon's kick. A shot is one ray per
// pellet from the view camera; each hit goes to HitObject. A game derives from it to refuse shots,
// to act as a shot leaves, when the weapon in hand is empty and as a reload begins, and to hand hits
// to its own targets.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine {

class KitInput;
class KitPlayer;
class KitWeaponSlots;

class KitWeapon : public Component {
  ENGINE_COMPONENT(KitWeapon)
 public:
  /// Layer of the player's own colliders; shots pass through it.
  static constexpr int kPlayerLayer = 11;
  /// Layer of helper colliders that shots pass through (mine triggers).
  static constexpr int kIgnoreShotsLayer = 2;

  int32_t weaponNumber = 0;        ///< the weapon's number in the kit
  bool haveWeapon = false;         ///< the player owns it
  bool canDrop = true;             ///< may be thrown away to make room
  bool dropWillDupe = false;       ///< a drop leaves the pickup in the world as well
  Ref<Node> weaponDropObj;         ///< pickup template created when the weapon is thrown away
  int32_t damage = 10;             ///< damage per shot
  float damageAmt = 0;             ///< the damage of the hit being handled
  float force = 2;                 ///< push on a hit body
  float range = 100;               ///< metres
  float fireRate = 0.25f;          ///< seconds between shots
  int32_t projectileCount = 1;     ///< pellets per shot
  float spread = 0;                ///< pellet spread, degrees either side
  uint32_t hitMask = LayerMask::All & ~(LayerMask::Bit(kPlayerLayer) | LayerMask::Bit(kIgnoreShotsLayer));
  int32_t bulletsPerClip = 10;     ///< rounds per clip
  int32_t bulletsLeft = 10;        ///< rounds in the clip
  int32_t ammo = 30;               ///< reserve rounds
  int32_t maxAmmo = 90;            ///< reserve limit
  float reloadTime = 1.5f;         ///< seconds
  bool autoReload = true;          ///< an empty clip reloads by itself while reserve is left
  float offhandMeleeDamage = 50;   ///< damage of the off-hand melee swing
  float meleeRange = 2.5f;         ///< metres
  float meleeSwingTime = 0.4f;     ///< seconds a swing is active
  float meleeSwingDelay = 0;       ///< seconds before a melee weapon's swing lands (0: a gun)
  bool meleeActive = false;        ///< a melee swing is active
  bool canZoom = true;             ///< the weapon has a zoom
  float zoomFOV = 30;              ///< field of view while zoomed, degrees
  bool zoomIsBlock = false;        ///< the zoom raises a block (melee weapons); a hit breaks it
  float recoilKick = 0;            ///< pitch kick per shot, degrees
  float recoilRecovery = 10;       ///< degrees per second the kick settles back
  Ref<Node> mainCamTransform;      ///< the view camera (set when the weapon starts)
  Ref<KitWeaponSlots> slots;       ///< set when the weapon starts
  Ref<KitPlayer> player;           ///< set when the weapon starts
  Ref<KitInput> input;             ///< set when the weapon starts

  /// Takes the camera, slots, player and input.
  void OnFirstFrame() override;
  /// A switch or drop cuts a reload or swing short.
  void OnDisable() override;
  /// While in hand: fire, reload and melee requests, the kick settling, the empty report.
  void OnFrame() override;

  /// The fire request: the kit's checks, the game's refusal, the fire-rate clock, then the shot.
  void Fire();
  /// Starts the reload sequence when the clip is not full and reserve is left.
  void Reload();
  /// An off-hand melee swing: a short ray with the melee damage.
  void Melee();
  /// Hands one ray hit to what it struck (the kit: push, damage, impact effects).
  virtual void HitObject(const RayHit& hit, Vec3 direction);

  bool reloading() const { return reloading_; }
  /// No round in the clip and none in reserve.
  bool empty() const { return ammo < 1 && bulletsLeft < 1; }
  /// Shots that have left this weapon.
  int shotsFired() const { return shotsFired_; }

 protected:
  /// Last say on a shot that passed the kit's checks; false drops the request.
  virtual bool MayFire() { return true; }
  /// The shot is about to leave.
  virtual void ShotReleased() {}
  /// Every frame the weapon in hand has no round left at all.
  virtual void EmptyInHand() {}
  /// A reload begins (reserve is left).
  virtual void ReloadBegins() {}

  /// Pushes a hit body that uses gravity: direction x force / (fixed step x 100) at the hit point.
  void PushHit(const RayHit& hit, Vec3 direction) const;
  /// The damage of the current hit: the melee damage during a swing, else `damage`.
  float CurrentDamage() const { return meleeActive ? offhandMeleeDamage : static_cast<float>(damage); }
  /// Surface effect and bullet mark (none on colliders tagged "Flesh").
  void ImpactEffects(const RayHit& hit) const;
  /// Origin and direction of the view; false without a camera.
  bool View(Vec3& origin, Vec3& direction) const;

 private:
  void Shoot();
  void CastRay(Vec3 origin, Vec3 direction, float distance);
  Routine ReloadSequence();

  bool reloading_ = false;
  float nextFireTime_ = 0;
  float meleeEnd_ = -1;
  int shotsFired_ = 0;
};

}  // namespace engine
