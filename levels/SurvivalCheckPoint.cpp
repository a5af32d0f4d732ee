/*
 * Ends one leg of the ring's walk: it disarms its own trigger, clears the automatic movement
 * flags, gives controls back and tells the ring where the next leg goes.
 */
#include "levels/SurvivalCheckPoint.h"

#include "core/MConstants.h"
#include "engine/physics/BoxCollider.h"
#include "levels/HudMenuManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"

void SurvivalCheckPoint::OnTriggerBegin(engine::Collider& other) {
  if (other.node().layer != kPlayerLayer) return;
  auto* box = GetComponent<engine::BoxCollider>();
  // The player's capsule and his pickup sphere both enter: the first one arrives.
  if (box && !box->enabled()) return;
  // Stays off until the ring's MoveToNextPoint switches on the box of its target point, which lets
  // the same point serve again on a later lap.
  if (box) box->SetEnabled(false);
  MConstants::AutoMove = false;
  MConstants::AutoRotate = false;
  if (InputControl* input = InputControl::instance.Get()) input->sprintHold = false;
  // Only stored here; the ring reads it at its next stage change.
  if (SurvivalLevelsManager* ring = SurvivalLevelsManager::instance.Get()) ring->nextPoint = nextLevelPoint;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnableAllUi(true);
  if (SmoothMouseLook* look = SmoothMouseLook::instance.Get()) look->tempraryLock = false;
  if (FirstPersonWeapon* weapon = FirstPersonWeapon::instance.Get()) {
    weapon->ammo = kRefillAmmo;
    weapon->maxAmmo = kRefillAmmo;
  }
}
