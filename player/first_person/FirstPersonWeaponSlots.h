#pragma once
// The first-person weapon holder of the hunting scenes: the kit's slots filled from the player record
// (slot = gun id + 1; the primary and secondary gun are owned and the primary is taken in hand). It
// watches the two guns' ammunition when one runs dry or a pickup is taken, opens the out-of-ammo
// dialog once until a refill, refills both guns to their starting reserve, shows the weapon-switch
// hint on level 3, closes the scope as a switch begins and leaves the hands empty after the drop at
// death.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/kits/firstperson/KitWeaponSlots.h"

class FirstPersonWeapon;
class PlayerDataController;

class FirstPersonWeaponSlots : public engine::KitWeaponSlots {
  ENGINE_COMPONENT(FirstPersonWeaponSlots)
 public:
  /// Gun ids without a player record.
  static constexpr int32_t kDefaultGun1 = 3;
  static constexpr int32_t kDefaultGun2 = 4;
  /// Gun ids the record can name: 0 to kLastGunId.
  static constexpr int32_t kLastGunId = 10;
  /// The slot whose weapon runs dry without a dialog.
  static constexpr int32_t kNoDialogSlot = 10;
  /// Seconds after an ammunition check before the next one can be reported.
  static constexpr float kReportRepeatSeconds = 2.0f;
  /// The level, and the slot whose weapon is shown by the weapon-switch hint.
  static constexpr int32_t kSwitchHintLevel = 3;
  static constexpr int32_t kSwitchHintSlot = 2;

  /// The player's weapon holder; set when it is created.
  static inline engine::Ref<FirstPersonWeaponSlots> instance;

  engine::Ref<PlayerDataController> playerData;  ///< holder of the live record the guns came from
  int32_t Gun1 = kDefaultGun1;                   ///< gun id of the primary gun
  int32_t Gun2 = kDefaultGun2;                   ///< gun id of the secondary gun
  int32_t defaultGun1Ammo = 0;                   ///< the primary's reserve as the level started
  int32_t defaultGun2Ammo = 0;                   ///< the secondary's reserve as the level started
  bool _showOutOfAmmoOnce = false;               ///< the out-of-ammo dialog has been shown
  bool Empty_Gun1 = false;                       ///< the primary's dry check has run
  bool Empty_Gun2 = false;                       ///< the secondary's dry check has run

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the guns from the record and their starting reserve.
  void OnCreate() override;

  /// The check after a weapon ran dry or a pickup was taken (see the header comment).
  void CheckAllWeaponsAmmo();
  /// Lets the next dry weapon report again (called by name kReportRepeatSeconds after each check).
  void bullets();
  /// Closes the out-of-ammo dialog and gives both guns their starting reserve again (clips untouched).
  void AddBulletsAfterVideo();
  /// Always 3: two guns and the empty hands.
  void UpdateTotalWeapons() override;

  /// The weapon of a gun id (slot id + 1), or nullptr when the id names no weapon.
  FirstPersonWeapon* Gun(int32_t gunId) const;
  /// A picked-up weapon's gun id takes the place of the gun in hand (the primary when the primary is
  /// in hand, else the secondary), and its starting reserve becomes that gun's refill.
  void ReplaceGunInHand(int32_t gunId);

 protected:
  void SwitchBegins() override;
  void NextWeaponRequested() override;
  void WeaponDropped(int slot) override;

 private:
  int32_t CheckedGunId(int32_t gunId, int32_t fallback, const char* which) const;
  int32_t StartAmmo(int32_t gunId) const;

  std::vector<int32_t> startAmmo_;  // reserve of every slot's weapon as the level started
};
