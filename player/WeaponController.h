#pragma once
// The weapons of the third-person rig: a fixed list on the player, of which one is active. The index
// into the list is the weapon id used everywhere (the armory's primary-gun number, the shotgun and the
// power-up indexes). Selecting a weapon switches every other one off and hands the active weapon's
// crosshair to the crosshair controller.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

class ZRCrossHairController;
class ZRWeapon;

class WeaponController : public engine::Component {
  ENGINE_COMPONENT(WeaponController)
 public:
  std::vector<engine::Ref<ZRWeapon>> WeaponList;  ///< the rig's weapons; the index is the weapon id
  int32_t currentWeaponIndex = 0;                 ///< index of the active weapon
  engine::Ref<ZRWeapon> currentWeapon;            ///< the active weapon
  int32_t machineGunIndex = 5;                    ///< index of the machine gun (power-up)
  int32_t RpdIndex = 5;                           ///< index of the rocket launcher (power-up)
  int32_t shotGunIndex = 5;                       ///< index of the shotgun
  engine::Ref<ZRCrossHairController> zRCrossHairController;  ///< follows the active weapon's crosshair
  bool isMsgShown = false;                        ///< the machine-gun hint has been shown

  static void RegisterMethods(engine::MethodTable& m);

  /// Makes entry `weaponIndex` the active weapon; an index outside the list (or an empty entry) is
  /// logged and the current weapon stays.
  void SelectWeapon(int32_t weaponIndex);
  /// Selects the record's primary gun (the current index without a record).
  void SelectPrimaryWeapon();
  /// The machine-gun hint has been shown.
  void ShowMachinGunInfo();
  /// True when `weaponIndex` names a weapon of the list.
  bool IsWeaponIndex(int32_t weaponIndex) const;

  /// Starts on the record's primary gun (the scene's index without a record, the machine gun in a
  /// machine-gun level).
  void OnFirstFrame() override;
};
