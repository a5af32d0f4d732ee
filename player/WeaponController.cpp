#include "player/WeaponController.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"

void WeaponController::RegisterMethods(engine::MethodTable& m) {
  m.Add("SelectWeapon", &WeaponController::SelectWeapon);
  m.Add("SelectPrimaryWeapon", &WeaponController::SelectPrimaryWeapon);
  m.Add("ShowMachinGunInfo", &WeaponController::ShowMachinGunInfo);
}

bool WeaponController::IsWeaponIndex(int32_t weaponIndex) const {
  return weaponIndex >= 0 && static_cast<size_t>(weaponIndex) < WeaponList.size() &&
         WeaponList[static_cast<size_t>(weaponIndex)];
}

void WeaponController::OnFirstFrame() {
  int32_t index = currentWeaponIndex;
  // The list is in the armory's order, so the gun the player bought and equipped is the one in hand.
  if (PlayerDataController::Instance) index = PlayerDataController::Instance->playerData.CurrentSelectedPrimaryGun;
  const LevelsManager* levels = LevelsManager::instance.Get();
  const Level* level = levels ? levels->currentLevel.Get() : nullptr;
  if (level && level->isMachineGunLevel) index = machineGunIndex;
  // A start index the list does not have falls back to the weapon the scene set.
  if (!IsWeaponIndex(index)) {
    engine::Log::Error("WeaponController: no weapon ", index, " to start with; keeping weapon ", currentWeaponIndex);
    index = currentWeaponIndex;
  }
  SelectWeapon(index);
}

void WeaponController::SelectWeapon(int32_t weaponIndex) {
  if (!IsWeaponIndex(weaponIndex)) {
    engine::Log::Error("WeaponController: no weapon ", weaponIndex, " among ", WeaponList.size(),
                       "; keeping weapon ", currentWeaponIndex);
    return;
  }
  currentWeaponIndex = weaponIndex;
  for (const auto& entry : WeaponList) {
    ZRWeapon* weapon = entry.Get();
    if (!weapon) continue;
    if (engine::Node* model = weapon->weaponObject.Get()) model->SetActive(false);
    weapon->node().SetActive(false);
  }
  ZRWeapon* weapon = WeaponList[static_cast<size_t>(weaponIndex)].Get();
  currentWeapon = weapon;
  weapon->node().SetActive(true);
  if (ZRCrossHairController* controller = zRCrossHairController.Get()) {
    controller->crosshair = weapon->crosshair;
    controller->isSniper = weapon->HideCrossHairOnZoomOut;
  }
}

void WeaponController::SelectPrimaryWeapon() {
  if (const PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    const int32_t primary = holder->playerData.CurrentSelectedPrimaryGun;
    if (!IsWeaponIndex(primary)) {
      engine::Log::Error("WeaponController: the record's primary gun ", primary, " is not among ", WeaponList.size(),
                         " weapons; keeping weapon ", currentWeaponIndex);
      return;
    }
    currentWeaponIndex = primary;
  }
  SelectWeapon(currentWeaponIndex);
}

void WeaponController::ShowMachinGunInfo() { isMsgShown = true; }
