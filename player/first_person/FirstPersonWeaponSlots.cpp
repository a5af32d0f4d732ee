/*
 * Keeps the player's two guns and their ammunition in step with the record, the HUD and the kit's
 * slots. OnCreate settles the gun ids first, then notes each slot's reserve, from which later
 * refills are taken. A dry weapon reaches CheckAllWeaponsAmmo through
 * FirstPersonWeapon::EmptyInHand, which stays blocked by MConstants::bulletsFinished until
 * bullets() runs. The out-of-ammo dialog has a latch of its own, which AddBulletsAfterVideo
 * releases.
 */
#include "player/first_person/FirstPersonWeaponSlots.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/ui/Label.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonWeapon.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

void FirstPersonWeaponSlots::RegisterMethods(engine::MethodTable& m) {
  m.Add("CheckAllWeaponsAmmo", &FirstPersonWeaponSlots::CheckAllWeaponsAmmo);
  m.Add("bullets", &FirstPersonWeaponSlots::bullets);
  m.Add("AddBulletsAfterVideo", &FirstPersonWeaponSlots::AddBulletsAfterVideo);
  m.Add("UpdateTotalWeapons", &FirstPersonWeaponSlots::UpdateTotalWeapons);
}

// Slot 0 is the empty hands, so gun id 3 sits in slot 4. The result is also null when the slot
// holds a weapon of another type.
FirstPersonWeapon* FirstPersonWeaponSlots::Gun(int32_t gunId) const {
  if (gunId < 0 || gunId > kLastGunId) return nullptr;
  return dynamic_cast<FirstPersonWeapon*>(WeaponAt(gunId + 1));
}

int32_t FirstPersonWeaponSlots::CheckedGunId(int32_t gunId, int32_t fallback, const char* which) const {
  // The fallback is returned without being checked, so callers of Gun() must still expect nullptr.
  if (Gun(gunId)) return gunId;
  // A record from a damaged or foreign save may name a gun these slots do not hold.
  engine::Log::Error("FirstPersonWeaponSlots: the record's ", which, " gun ", gunId, " has no slot; gun ", fallback,
                     " is used");
  return fallback;
}

void FirstPersonWeaponSlots::OnCreate() {
  instance = this;
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    playerData = holder;
    Gun1 = CheckedGunId(holder->playerData.CurrentSelectedPrimaryGun, kDefaultGun1, "primary");
    Gun2 = CheckedGunId(holder->playerData.CurrentSelectedSecondaryGun, kDefaultGun2, "secondary");
    for (int32_t id = 0; id <= kLastGunId; ++id) {
      // If the record names the same gun twice, just that one is marked as owned.
      if (id != Gun1 && id != Gun2) continue;
      if (FirstPersonWeapon* gun = Gun(id)) gun->haveWeapon = true;
    }
    firstWeapon = Gun1 + 1;
  } else {
    Gun1 = kDefaultGun1;
    Gun2 = kDefaultGun2;
  }
  // Indexed by slot, not gun id; a slot without a weapon keeps 0. This has to be filled before
  // StartAmmo is called below.
  startAmmo_.assign(weaponOrder.size(), 0);
  for (size_t slot = 0; slot < weaponOrder.size(); ++slot) {
    if (const engine::KitWeapon* weapon = WeaponAt(static_cast<int>(slot))) startAmmo_[slot] = weapon->ammo;
  }
  defaultGun1Ammo = StartAmmo(Gun1);
  defaultGun2Ammo = StartAmmo(Gun2);
}

int32_t FirstPersonWeaponSlots::StartAmmo(int32_t gunId) const {
  const size_t slot = static_cast<size_t>(gunId + 1);
  // The sign test covers id -1, which would otherwise read slot 0.
  return gunId >= 0 && slot < startAmmo_.size() ? startAmmo_[slot] : 0;
}

void FirstPersonWeaponSlots::ReplaceGunInHand(int32_t gunId) {
  // Empty hands count as the secondary, because only the primary's slot is tested.
  if (currentWeapon == Gun1 + 1) {
    Gun1 = gunId;
    defaultGun1Ammo = StartAmmo(gunId);
  } else {
    Gun2 = gunId;
    defaultGun2Ammo = StartAmmo(gunId);
  }
}

void FirstPersonWeaponSlots::CheckAllWeaponsAmmo() {
  // This slot lowers the flag at once and schedules nothing, so its weapon can report again
  // straight away.
  if (currentWeapon == kNoDialogSlot) {
    MConstants::bulletsFinished = false;
    return;
  }
  FirstPersonWeapon* primary = Gun(Gun1);
  FirstPersonWeapon* secondary = Gun(Gun2);
  // With the primary in hand the secondary's reserve goes, once a level: the loaded clip is all it
  // has left, and the out-of-ammo dialog follows when the primary is dry.
  if (currentWeapon == Gun1 + 1 && secondary && !secondary->empty() && !Empty_Gun1) {
    Empty_Gun1 = true;
    secondary->ammo = 0;
  }
  if (currentWeapon == Gun2 + 1 && primary && !primary->empty() && !Empty_Gun2) Empty_Gun2 = true;

  HudMenuManager* hud = HudMenuManager::instance.Get();
  // The primary alone decides about the dialog: while it is not empty the warning text is hidden,
  // even if the secondary is dry.
  if (primary && !primary->empty()) {
    if (hud && hud->outOfAmmoText) hud->outOfAmmoText->node().SetActive(false);
  } else if (primary && !MConstants::IslastBullet && !_showOutOfAmmoOnce) {
    // Latched so that the repeated checks of a weapon that stays dry do not open the dialog again.
    _showOutOfAmmoOnce = true;
    if (hud) {
      SetShown(hud->outOfAmmoDialouge, true);
      if (engine::Label* reason = hud->ReasonToFailText.Get()) {
        reason->text = "";
        reason->text = hud->ReasonToOutOfAmmo;
      }
    }
  }
  // EmptyInHand blocks further reports until this call lowers the flag.
  CallLater("bullets", kReportRepeatSeconds);
}

void FirstPersonWeaponSlots::bullets() { MConstants::bulletsFinished = false; }

void FirstPersonWeaponSlots::AddBulletsAfterVideo() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->outOfAmmoDialouge, false);
  _showOutOfAmmoOnce = false;
  // Only the reserve is restored, to the amount noted for the gun now held as primary, which
  // ReplaceGunInHand may have changed.
  if (FirstPersonWeapon* primary = Gun(Gun1)) primary->ammo = defaultGun1Ammo;
  if (FirstPersonWeapon* secondary = Gun(Gun2)) secondary->ammo = defaultGun2Ammo;
}

void FirstPersonWeaponSlots::UpdateTotalWeapons() { totalWeapons = 3; }

void FirstPersonWeaponSlots::SwitchBegins() {
  if (engine::KitPlayer* owner = player.Get()) owner->EndZoom(engine::ZoomExit::WeaponSwitch);
}

void FirstPersonWeaponSlots::NextWeaponRequested() {
  if (MConstants::CurrentLevelNumber != kSwitchHintLevel) return;
  const size_t slot = static_cast<size_t>(kSwitchHintSlot);
  const engine::Node* hinted = slot < weaponOrder.size() ? weaponOrder[slot].Get() : nullptr;
  // No hint is needed when the slot is empty or its weapon is already switched on.
  if (!hinted || hinted->activeSelf()) return;
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!hud) return;
  hud->EnableAllUi(true);
  if (engine::Node* button = hud->changeGunBtn.Get()) {
    // The animator goes off before the scale is set, since a running one could write its own scale
    // over it.
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    button->transform.SetLocalScale(engine::Vec3::One());
  }
}

void FirstPersonWeaponSlots::WeaponDropped(int /*slot*/) {
  // Ordinary drops need nothing here; only the drop at death goes on to select the empty hands.
  if (!deadDropped) return;
  SelectWeapon(0);
  engine::Log::Info("dead");
  if (engine::KitPlayer* owner = player.Get()) owner->playerDaed = true;
}
