#include "engine/kits/firstperson/KitWeapon.h"

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitExplosive.h"
#include "engine/kits/firstperson/KitInput.h"
#include "engine/kits/firstperson/KitLook.h"
#include "engine/kits/firstperson/KitMine.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitProps.h"
#include "engine/kits/firstperson/KitWeaponSlots.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"

namespace engine {

void KitWeapon::OnFirstFrame() {
  if (Camera* camera = Camera::main()) mainCamTransform = &camera->node();
  if (!slots) slots = GetComponentInParent<KitWeaponSlots>(true);
  if (!player) player = GetComponentInParent<KitPlayer>(true);
  if (!player) player = KitPlayer::current;
  if (!input && player) input = player->input;
}

void KitWeapon::OnDisable() {
  // Putting the weapon away ends its reload (the clip fills only when a reload completes) and its swing.
  StopAllRoutines();
  reloading_ = false;
  meleeActive = false;
}

void KitWeapon::OnFrame() {
  const KitPlayer* owner = player.Get();
  if (owner && (owner->paused || owner->restarting)) return;
  const float now = Time::time();
  if (meleeActive && now >= meleeEnd_) meleeActive = false;
  if (recoilKick != 0 && owner) {
    if (KitLook* view = owner->look.Get()) {
      view->recoilY = Mathf::MoveTowards(view->recoilY, 0, recoilRecovery * Time::deltaTime());
    }
  }
  if (const KitInput* in = input.Get()) {
    if (in->meleePress) Melee();
    if (in->reloadPress) Reload();
    if (in->fireHold) Fire();
  }
  if (autoReload && bulletsLeft < 1 && ammo >= 1 && !reloading_) Reload();
  if (empty()) EmptyInHand();
}

void KitWeapon::Fire() {
  // The kit's own checks: the weapon is up and ready, has a round and is not swinging.
  if (!isActiveAndEnabled() || reloading_ || meleeActive || bulletsLeft < 1) return;
  if (const KitWeaponSlots* holder = slots.Get(); holder && holder->switching()) return;
  if (const KitPlayer* owner = player.Get(); owner && (owner->paused || owner->restarting)) return;
  if (!MayFire()) return;
  const float now = Time::time();
  if (now < nextFireTime_) return;
  ShotReleased();
  nextFireTime_ = now + fireRate;
  Shoot();
}

void KitWeapon::Shoot() {
  bulletsLeft -= 1;
  shotsFired_ += 1;
  Vec3 origin;
  Vec3 direction;
  if (!View(origin, direction)) return;
  const Node* camera = mainCamTransform.Get();
  const Quat aim = camera ? camera->transform.rotation() : Quat::LookRotation(direction);
  const int pellets = projectileCount > 1 ? projectileCount : 1;
  for (int i = 0; i < pellets; ++i) {
    Vec3 pellet = direction;
    if (spread > 0) {
      pellet = aim * Quat::Euler(Random::Float(-spread, spread), Random::Float(-spread, spread), 0) * Vec3::Forward();
    }
    CastRay(origin, pellet, range);
  }
  if (recoilKick != 0) {
    if (KitPlayer* owner = player.Get()) {
      if (KitLook* view = owner->look.Get()) view->recoilY += recoilKick;
    }
  }
}

void KitWeapon::CastRay(Vec3 origin, Vec3 direction, float distance) {
  RayHit hit;
  if (Physics::Ray(origin, direction, hit, distance, hitMask)) HitObject(hit, direction);
}

void KitWeapon::Melee() {
  if (meleeActive || !isActiveAndEnabled()) return;
  meleeActive = true;
  meleeEnd_ = Time::time() + meleeSwingTime;
  Vec3 origin;
  Vec3 direction;
  if (View(origin, direction)) CastRay(origin, direction, meleeRange);
}

void KitWeapon::Reload() {
  if (reloading_ || bulletsLeft >= bulletsPerClip || ammo < 1 || !node().activeInHierarchy()) return;
  reloading_ = true;
  ReloadBegins();
  StartRoutine(ReloadSequence());
}

Routine KitWeapon::ReloadSequence() {
  co_await Seconds{reloadTime};
  const int32_t wanted = bulletsPerClip - bulletsLeft;
  const int32_t taken = wanted < ammo ? wanted : ammo;
  bulletsLeft += taken;
  ammo -= taken;
  reloading_ = false;
}

void KitWeapon::HitObject(const RayHit& hit, Vec3 direction) {
  if (!hit.collider) return;
  PushHit(hit, direction);
  damageAmt = CurrentDamage();
  Node& object = hit.collider->node();
  const Vec3 from = mainCamTransform ? mainCamTransform->transform.position() : transform().position();
  if (auto* receiver = object.GetComponent<KitDamage>()) receiver->ApplyDamage(damageAmt, from);
  if (auto* zone = object.GetComponent<KitEnemyZone>()) zone->ApplyDamage(damageAmt, from);
  if (auto* fruit = object.GetComponent<KitFallingFruit>()) fruit->ApplyDamage(damageAmt);
  if (auto* breakable = object.GetComponent<KitBreakable>()) {
    breakable->ApplyDamage(damageAmt);
  } else if (auto* explosive = object.GetComponent<KitExplosive>()) {
    explosive->ApplyDamage(damageAmt);
  } else if (auto* mine = object.GetComponent<KitMine>()) {
    mine->ApplyDamage(damageAmt);
  }
  ImpactEffects(hit);
}

void KitWeapon::PushHit(const RayHit& hit, Vec3 direction) const {
  RigidBody* body = hit.collider ? hit.collider->attachedRigidBody() : nullptr;
  if (!body || !body->useGravity() || body->isKinematic()) return;
  body->AddForceAtPosition(direction * (force / (Time::fixedDeltaTime() * 100)), hit.point);
}

void KitWeapon::ImpactEffects(const RayHit& hit) const {
  if (!hit.collider || hit.collider->node().CompareTag("Flesh")) return;
  if (KitDecalPool* pool = KitDecalPool::instance.Get()) pool->Place(hit);
}

bool KitWeapon::View(Vec3& origin, Vec3& direction) const {
  const Node* camera = mainCamTransform.Get();
  if (!camera) return false;
  origin = camera->transform.position();
  direction = camera->transform.forward();
  return true;
}

}  // namespace engine
