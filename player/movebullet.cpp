/*
 * Plays the slow-motion last shot, steered by two flags. Shoot raises run once the gun has been
 * shown, OnFrame then moves the bullet through Fly, and camDeattach splits the flight into the
 * approach and the closing shot. An impact goes through Hit and a delayed DestroyThis; a missing
 * target or one without an enemy goes through EndWithoutHit, which deactivates the object. Both
 * endings clear MConstants::IslastBullet and bring the indicator canvas back.
 */
#include "player/movebullet.h"

#include <exception>

#include "core/MConstants.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/physics/RigidBody.h"
#include "levels/HudMenuManager.h"
#include "levels/ZrPlayerUIController.h"
#include "player/WeaponController.h"

namespace {

constexpr float kFishBloodLifetime = 5.0f;   // game seconds
constexpr float kBloodLifetime = 2.0f;       // game seconds
constexpr float kOwnClipDelay = 0.2f;        // game seconds after the hit sound
constexpr float kGunShowSeconds = 0.05f;     // the gun alone, before the bullet shows
constexpr float kGunHideSeconds = 0.1f;      // the bullet flying beside the gun, before the gun goes

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void ShowCamera(bool show) {
  if (ZrPlayerUIController* player = ZrPlayerUIController::instance.Get()) player->ShowHideMainCamera(show);
}

/// The wave player side's weapon in use; the hunting levels have none and use the first variant.
int32_t CurrentWeaponIndex() {
  ZrPlayerUIController* player = ZrPlayerUIController::instance.Get();
  if (!player) return 0;
  WeaponController* weapons = player->weaponController.Get();
  return weapons ? weapons->currentWeaponIndex : 0;
}

}  // namespace

void movebullet::RegisterMethods(engine::MethodTable& m) { m.Add("DestroyThis", &movebullet::DestroyThis); }

engine::Node* movebullet::Variant(const std::vector<engine::Ref<engine::Node>>& list) const {
  // The index is checked against the list passed in, because OnCreate validates it against bullets
  // alone; a shorter bulletSparks or dummyGuns list yields nullptr, which the callers skip.
  if (_bulletNo >= 0 && static_cast<size_t>(_bulletNo) < list.size()) return list[static_cast<size_t>(_bulletNo)].Get();
  return nullptr;
}

void movebullet::OnCreate() {
  node().SetParent(nullptr, true);
  if (engine::Node* target = MConstants::LastBulletTarget.Get()) transform().LookAt(target->transform.position());
  _audioSource = GetComponent<engine::AudioSource>();
  rb = GetComponent<engine::RigidBody>();
  _bulletNo = CurrentWeaponIndex();
  // With three looks, an index of 3 or -1 falls back to 0; with an empty list 0 is still out of
  // range and Variant returns nullptr.
  if (_bulletNo < 0 || static_cast<size_t>(_bulletNo) >= bullets.size()) {
    engine::Log::Warning("movebullet: no bullet look for weapon ", _bulletNo, "; the first one is used");
    _bulletNo = 0;
  }
  if (engine::Node* look = Variant(bullets)) look->SetActive(true);
}

void movebullet::OnEnable() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->IndicatorCanvas, false);
}

void movebullet::OnDisable() { ShowCamera(true); }

void movebullet::OnFirstFrame() {
  // At 30 m per game second and a time scale of 0.05 the bullet covers about 1.5 m per real
  // second; at the closing scale of 0.3, about 9 m.
  Speed = kFlightSpeed;
  engine::Time::SetTimeScale(kFlightTimeScale);
  _currentGun = Variant(dummyGuns);
  SetShown(_currentGun, true);
  StartRoutine(Shoot());
  ShowCamera(false);
}

engine::Routine movebullet::Shoot() {
  SetShown(bulletMesh, false);
  SetShown(_currentGun, true);
  co_await engine::Seconds{kGunShowSeconds};
  SetShown(bulletMesh, true);
  run = true;
  co_await engine::Seconds{kGunHideSeconds};
  for (const auto& gun : dummyGuns) SetShown(gun, false);
}

void movebullet::OnFrame() {
  engine::Node* target = MConstants::LastBulletTarget.Get();
  // Only Fly raises camDeattach, and it needs run, so this branch acts after the flight, once Hit
  // has dropped run: the detached camera keeps turning to the target.
  if (camDeattach && !run && target) {
    if (engine::Node* cam = Cam1.Get()) cam->transform.LookAt(target->transform.position());
  }
  if (!run) return;
  if (!target) {
    EndWithoutHit();
    return;
  }
  Fly(*target);
}

void movebullet::Fly(engine::Node& target) {
  const engine::Vec3 aim = target.transform.position();
  transform().LookAt(aim);
  // MoveTowards stops on the target rather than passing it.
  transform().SetPosition(engine::Vec3::MoveTowards(transform().position(), aim, Speed * engine::Time::deltaTime()));
  const float distance = engine::Vec3::Distance(transform().position(), aim);
  // Entered once per bullet, as camDeattach is never lowered. A distance of exactly 3 m already
  // detaches, and the return at the end leaves the hit test to a later frame even when this step
  // ended on the target.
  if (!camDeattach) {
    if (distance > kDetachDistance) return;
    camDeattach = true;
    engine::Time::SetTimeScale(kClosingTimeScale);
    if (engine::Node* sparks = Variant(bulletSparks)) sparks->SetActive(false);
    if (engine::Node* cam = Cam1.Get()) {
      // Unparented with its world pose kept, the camera no longer moves with the bullet, and its
      // own timer removes it.
      cam->SetParent(nullptr, true);
      if (auto* clips = cam->GetComponent<engine::Animation>()) clips->Play(kZoomOutClip);
      engine::Destroy(cam, kCameraLifetime);
    }
    BloodEffect(target);
    return;
  }
  if (distance < kHitDistance) Hit(target);
}

void movebullet::Hit(engine::Node& target) {
  auto* zone = target.GetComponent<ZRDamage>();
  ZREnemyMain* enemy = zone ? zone->aIController.Get() : nullptr;
  // Tested before anything is changed, so a target without an enemy gets neither damage nor hit
  // sound.
  if (!enemy) {
    EndWithoutHit();
    return;
  }
  if (engine::Node* cam = Cam1.Get()) cam->transform.LookAt(target.transform.position());
  enemy->TakeDamage(kKillDamage, lastHitPoint, false);
  if (engine::AudioSource* source = _audioSource.Get()) {
    source->PlayOneShot(bulletHitSound);
    source->PlayDelayed(kOwnClipDelay);
  }
  // Dropping run keeps OnFrame from calling Fly again, so the damage is dealt once while the
  // object waits for DestroyThis.
  run = false;
  if (engine::RigidBody* body = rb.Get()) body->SetKinematic(true);
  SetShown(bulletMesh, false);
  CallLater("DestroyThis", kDestroyDelay);
}

void movebullet::EndWithoutHit() {
  run = false;
  // The kill cam is over as on an impact: after a level lost during the flight and then revived, the
  // weapons may fire again.
  MConstants::IslastBullet = false;
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (hud) SetShown(hud->IndicatorCanvas, true);
  // A level that has already ended (a fail during the slow flight) keeps its result.
  if (hud) hud->GameComplete();
  node().SetActive(false);
}

void movebullet::BloodEffect(engine::Node& target) {
  // The blood is decoration: nothing that goes wrong placing it may stop the shot.
  try {
    if (MConstants::CurrentGameMode == MConstants::GAME_MODES::MODE5_UNDERWATER) {
      HudMenuManager* hud = HudMenuManager::instance.Get();
      engine::Node* fx = hud ? hud->fishBloodFx.Get() : nullptr;
      if (!fx) return;
      // The HUD's effect is shared, so a copy is placed and destroyed; the blood further down is
      // the bullet's own object, which is itself moved onto the target and used up.
      engine::Node* copy = engine::Instantiate(*fx, target.transform.position(), fx->transform.rotation());
      engine::Destroy(copy, kFishBloodLifetime);
      return;
    }
    engine::Node* blood = bloodParticles.Get();
    if (!blood) return;
    blood->SetActive(true);
    blood->transform.SetPosition(target.transform.position());
    blood->SetParent(&target, true);
    engine::Destroy(blood, kBloodLifetime);
  } catch (const std::exception& error) {
    engine::Log::Warning("movebullet: blood effect skipped: ", error.what());
  }
}

void movebullet::DestroyThis() {
  MConstants::IslastBullet = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->IndicatorCanvas, true);
  engine::Destroy(&node());
}
