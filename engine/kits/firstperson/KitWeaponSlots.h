#pragma once
// The first-person kit's weapon holder: one weapon object per slot, of which the one in hand is
// active. Switching is a short sequence (the old weapon goes, the new one comes after switchTime);
// a weapon can be thrown away as a pickup, and a full set makes room for a new weapon by throwing
// the one in hand (or the first one that may be thrown). Slot 0 is the empty hands, always owned.
// A game derives from it to act as a switch begins, before the next-weapon control switches and
// after a drop, and to count the weapons its own way.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class KitPlayer;
class KitWeapon;

class KitWeaponSlots : public Component {
  ENGINE_COMPONENT(KitWeaponSlots)
 public:
  std::vector<Ref<Node>> weaponOrder;  ///< weapon objects by slot; slot 0 holds the empty hands
  int32_t currentWeapon = 0;           ///< slot in hand
  int32_t firstWeapon = 0;             ///< slot taken in hand at start
  int32_t totalWeapons = 0;            ///< weapons held, empty hands included
  int32_t maxWeapons = 3;              ///< weapons that can be held, empty hands included
  bool deadDropped = false;            ///< the weapons were dropped because the player died
  float switchTime = 0.3f;             ///< seconds between putting one weapon away and the next coming up
  float dropSpeed = 3;                 ///< metres per second a thrown weapon leaves the view with
  Ref<KitPlayer> player;               ///< found in the parents when not set

  /// Takes `firstWeapon` in hand (every other slot put away) and counts the weapons.
  void OnFirstFrame() override;
  /// A switch cut short by hiding the holder is over.
  void OnDisable() override;
  /// Next and previous weapon from the player's input.
  void OnFrame() override;

  /// The weapon in a slot, or nullptr (slot out of range, empty, or the empty hands).
  KitWeapon* WeaponAt(int slot) const;
  /// True for slot 0 and for slots whose weapon is owned.
  bool Owns(int slot) const;
  bool switching() const { return switching_; }
  /// Switches to `slot` (a switch under way gives way to the new one); an unknown slot is logged.
  void SelectWeapon(int slot);
  /// Switches to the next owned weapon after the one in hand (or the previous one).
  void SelectNextWeapon();
  void SelectPreviousWeapon();
  /// Throws an owned weapon away as its pickup; the hands then take the next weapon unless the player
  /// died or `selectNext` is false.
  void DropWeapon(int slot, bool selectNext = true);
  /// Before a new weapon is taken with a full set: throws the weapon in hand, or the first one that may
  /// be thrown.
  void MakeRoomForWeapon();
  /// Counts the owned weapons, empty hands included.
  virtual void UpdateTotalWeapons();

 protected:
  /// A switch begins (the old weapon is still in hand).
  virtual void SwitchBegins() {}
  /// The next-weapon control was pressed (the previous-weapon control was not); the switch follows.
  virtual void NextWeaponRequested() {}
  /// A weapon was thrown away.
  virtual void WeaponDropped(int /*slot*/) {}

 private:
  Routine SwitchSequence(int slot);
  void ShowOnly(int slot);
  int NextOwned(int from, int step) const;

  bool switching_ = false;
  RoutineHandle switchRoutine_;
};

}  // namespace engine
