/*
 * Runs a weapon pickup from its creation to its removal. OnCreate starts the timers, and
 * OnFirstFrame links the pickup to the slot object that carries its weapon number, which
 * PickUpItem needs before it can do anything. PickUpItem then either refills an owned weapon or
 * gives and selects a new one, working through the slots on the main camera's weapon object.
 * Removal by use and removal by timeout both call FreePooledObjects before destroying the node.
 */
#include "player/first_person/WeaponPickup.h"

#include <algorithm>

#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"

namespace {

FirstPersonWeaponSlots* SlotsOfMainCamera() {
  engine::KitCamera* camera = engine::KitCamera::Main();
  engine::Node* holder = camera ? camera->weaponObj.Get() : nullptr;
  return holder ? holder->GetComponent<FirstPersonWeaponSlots>() : nullptr;
}

// Gives the object's position in weaponOrder, which need not follow the weapon numbers, or -1 when
// it is null or not listed.
int SlotOf(const FirstPersonWeaponSlots& slots, const engine::Node* object) {
  for (size_t i = 0; i < slots.weaponOrder.size(); ++i) {
    if (object && slots.weaponOrder[i].Get() == object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void WeaponPickup::RegisterMethods(engine::MethodTable& m) {
  m.Add("PickUpItem", &WeaponPickup::PickUpItem);
  m.Add("RemovePickup", &WeaponPickup::RemovePickup);
  m.Add("FreePooledObjects", &WeaponPickup::FreePooledObjects);
  m.Add("IgnoreHitforce", &WeaponPickup::IgnoreHitforce);
  m.Add("DestroyWeapon", &WeaponPickup::DestroyWeapon);
}

void WeaponPickup::OnCreate() {
  myTransform = &node();
  // The survival stay ends like every other removal: what is stuck in the pickup goes back first.
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE) StartRoutine(DestroyWeapon(kSurvivalStaySeconds));
  CallLater("IgnoreHitforce", kSettleSeconds);
}

void WeaponPickup::OnFirstFrame() {
  FirstPersonWeaponSlots* slots = SlotsOfMainCamera();
  // A weapon object set in the scene wins; otherwise the first slot with the same weapon number is
  // taken.
  if (slots && !weaponObj) {
    for (const auto& slot : slots->weaponOrder) {
      const engine::Node* object = slot.Get();
      const auto* weapon = object ? object->GetComponent<engine::KitWeapon>() : nullptr;
      if (weapon && weapon->weaponNumber == weaponNumber) {
        weaponObj = slot;
        break;
      }
    }
  }
  engine::KitCamera* camera = engine::KitCamera::Main();
  engine::Node* player = camera ? camera->playerObj.Get() : nullptr;
  auto* own = GetComponent<engine::Collider>();
  if (player && player->activeInHierarchy() && own) {
    if (auto* capsule = player->GetComponent<engine::CapsuleMover>()) engine::Physics::IgnoreCollision(own, capsule);
  }
}

void WeaponPickup::PickUpItem() {
  FirstPersonWeaponSlots* slots = SlotsOfMainCamera();
  engine::Node* object = weaponObj.Get();
  auto* weapon = object ? object->GetComponent<FirstPersonWeapon>() : nullptr;
  if (!slots || !weapon) {
    engine::Log::Error("WeaponPickup '", name(), "': weapon ", weaponNumber, " has no slot");
    return;
  }
  if (weapon->haveWeapon) {
    // A refill needs room for ammunition, a pickup that is used up by taking it, and a weapon with
    // no melee swing delay. If one of these fails, the pickup stays and only the full sound plays.
    if (weapon->ammo < weapon->maxAmmo && removeOnUse && weapon->meleeSwingDelay == 0) {
      // One clip is added and capped: 25 rounds plus a clip of 10 with a maximum of 30 gives 30,
      // and the surplus is lost.
      weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
      RemovePickup();
    } else if (fullSound) {
      engine::AudioSource::PlayClipAtPoint(fullSound, transform().position(), kSoundVolume);
    }
  } else {
    // Gun ids start one below weapon numbers, so weapon 5 is gun 4. Room is made before the weapon
    // is marked as owned, and the total is updated after that mark.
    slots->ReplaceGunInHand(weaponNumber - 1);
    slots->MakeRoomForWeapon();
    weapon->haveWeapon = true;
    weapon->dropWillDupe = !removeOnUse;
    slots->SelectWeapon(SlotOf(*slots, object));
    slots->UpdateTotalWeapons();
    RemovePickup();
  }
  // Both branches arrive here, so the ammunition check also runs when the weapon was already full.
  MConstants::bulletsFinished = true;
  slots->CheckAllWeaponsAmmo();
}

void WeaponPickup::RemovePickup() {
  if (pickupSound) engine::AudioSource::PlayClipAtPoint(pickupSound, transform().position(), kSoundVolume);
  if (!removeOnUse) return;
  // What is stuck must be released while the node still exists, as the release works from that
  // node.
  FreePooledObjects();
  engine::Destroy(&node());
}

void WeaponPickup::FreePooledObjects() { engine::KitDecalPool::ReleaseStuck(node()); }

void WeaponPickup::IgnoreHitforce() {
  // A kinematic body ignores forces, so hits no longer push the pickup.
  if (auto* body = GetComponent<engine::RigidBody>()) body->SetKinematic(true);
}

// Ignores removeOnUse and plays no sound. Started at 10 s with a wait of 15, it ends on the first
// frame at or after 25 s. The start time is a shared field read on each pass, so a second call
// also postpones a wait already running.
engine::Routine WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = engine::Time::time();
  while (engine::Time::time() < startTime + waitTime) co_await engine::NextFrame();
  FreePooledObjects();
  engine::Destroy(&node());
}
