/*
 * Keeps one weapon in hand out of a list of slots and moves between them by switching weapon nodes
 * on and off. Input and drops look for a target slot through NextOwned and hand it to
 * SelectWeapon, which checks it and starts the timed SwitchSequence, or swaps at once when the
 * holder is hidden. currentWeapon changes only when the new weapon comes up, so during the wait it
 * still names the old slot. Dropping clears the weapon's haveWeapon flag, on which both the search
 * and the count rely.
 */
#include "engine/kits/firstperson/KitWeaponSlots.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/kits/firstperson/KitInput.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"

namespace engine {
namespace {

constexpr float kDropDistance = 0.6f;  // metres in front of the view a thrown weapon appears

}  // namespace

void KitWeaponSlots::OnFirstFrame() {
  if (!player) player = GetComponentInParent<KitPlayer>(true);
  if (!player) player = KitPlayer::current;
  if (firstWeapon < 0 || static_cast<size_t>(firstWeapon) >= weaponOrder.size()) {
    Log::Error("KitWeaponSlots: no slot ", firstWeapon, " to start with; the empty hands are taken");
    firstWeapon = 0;
  }
  currentWeapon = firstWeapon;
  ShowOnly(currentWeapon);
  UpdateTotalWeapons();
}

void KitWeaponSlots::OnDisable() { switching_ = false; }

void KitWeaponSlots::OnFrame() {
  if (Time::timeScale() <= 0) return;
  const KitPlayer* owner = player.Get();
  if (!owner || owner->paused || owner->restarting) return;
  const KitInput* in = owner->input.Get();
  if (!in) return;
  // Both controls pressed in the same frame cancel out. The hook on the next line runs even when
  // no other weapon is owned and no switch follows.
  if (in->selectNextPress && !in->selectPrevPress) {
    NextWeaponRequested();
    SelectNextWeapon();
  } else if (in->selectPrevPress && !in->selectNextPress) {
    SelectPreviousWeapon();
  }
}

KitWeapon* KitWeaponSlots::WeaponAt(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= weaponOrder.size()) return nullptr;
  const Node* n = weaponOrder[static_cast<size_t>(slot)].Get();
  return n ? n->GetComponent<KitWeapon>() : nullptr;
}

bool KitWeaponSlots::Owns(int slot) const {
  if (slot == 0) return !weaponOrder.empty();
  const KitWeapon* weapon = WeaponAt(slot);
  return weapon && weapon->haveWeapon;
}

void KitWeaponSlots::ShowOnly(int slot) {
  for (size_t i = 0; i < weaponOrder.size(); ++i) {
    if (Node* n = weaponOrder[i].Get()) n->SetActive(static_cast<int>(i) == slot);
  }
}

void KitWeaponSlots::SelectWeapon(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= weaponOrder.size()) {
    Log::Error("KitWeaponSlots: no weapon slot ", slot);
    return;
  }
  if (!Owns(slot)) return;
  // A running switch is stopped before another starts; otherwise the older sequence would wake
  // after its wait and show its own slot over the newer choice.
  if (switching_) {
    StopRoutine(switchRoutine_);
    switching_ = false;
  }
  if (!node().activeInHierarchy()) {
    // A hidden holder runs no sequence: the weapon is taken at once.
    currentWeapon = slot;
    ShowOnly(slot);
    return;
  }
  switchRoutine_ = StartRoutine(SwitchSequence(slot));
}

Routine KitWeaponSlots::SwitchSequence(int slot) {
  switching_ = true;
  SwitchBegins();
  if (currentWeapon >= 0 && static_cast<size_t>(currentWeapon) < weaponOrder.size()) {
    if (Node* old = weaponOrder[static_cast<size_t>(currentWeapon)].Get()) old->SetActive(false);
  }
  // With a switchTime of zero or less the sequence has no wait, so the old weapon goes and the new
  // one comes in a single run.
  if (switchTime > 0) co_await Seconds{switchTime};
  currentWeapon = slot;
  ShowOnly(slot);
  switching_ = false;
}

int KitWeaponSlots::NextOwned(int from, int step) const {
  const int count = static_cast<int>(weaponOrder.size());
  for (int k = 1; k < count; ++k) {
    // Adding count before the second remainder keeps the slot from going negative. With 4 slots,
    // from 1 and step -1, k = 1 gives slot 0, which is passed over, and k = 2 gives -1, which
    // wraps to 3.
    const int slot = ((from + step * k) % count + count) % count;
    if (slot != 0 && Owns(slot)) return slot;
  }
  // No other weapon was found: stay on the starting slot if it is still owned, else fall back to
  // the empty hands.
  return Owns(from) ? from : 0;
}

void KitWeaponSlots::SelectNextWeapon() {
  const int slot = NextOwned(currentWeapon, 1);
  if (slot != currentWeapon) SelectWeapon(slot);
}

void KitWeaponSlots::SelectPreviousWeapon() {
  const int slot = NextOwned(currentWeapon, -1);
  if (slot != currentWeapon) SelectWeapon(slot);
}

void KitWeaponSlots::DropWeapon(int slot, bool selectNext) {
  KitWeapon* weapon = WeaponAt(slot);
  if (!weapon || !weapon->haveWeapon || !weapon->canDrop) return;
  if (const Node* pickup = weapon->weaponDropObj.Get()) {
    const Camera* camera = Camera::main();
    // Without a main camera the pickup leaves from the holder's own position and direction.
    const Transform& view = camera ? camera->transform() : transform();
    Node* copy = Instantiate(*pickup, view.position() + view.forward() * kDropDistance, view.rotation());
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<RigidBody>()) body->SetVelocity(view.forward() * dropSpeed);
  }
  // Cleared before the next weapon is looked for, so that NextOwned cannot return the slot just
  // emptied; if nothing else is owned it yields 0.
  weapon->haveWeapon = false;
  if (slot == currentWeapon && selectNext && !deadDropped) SelectWeapon(NextOwned(slot, 1));
  WeaponDropped(slot);
  UpdateTotalWeapons();
}

void KitWeaponSlots::MakeRoomForWeapon() {
  if (totalWeapons < maxWeapons) return;
  int victim = -1;
  // The weapon in hand goes first; failing that, the lowest slot whose weapon is owned and may be
  // dropped. If none qualifies, victim stays -1 and the set stays full.
  if (const KitWeapon* inHand = WeaponAt(currentWeapon); inHand && inHand->haveWeapon && inHand->canDrop) {
    victim = currentWeapon;
  } else {
    for (int slot = 1; static_cast<size_t>(slot) < weaponOrder.size(); ++slot) {
      const KitWeapon* weapon = WeaponAt(slot);
      if (weapon && weapon->haveWeapon && weapon->canDrop) {
        victim = slot;
        break;
      }
    }
  }
  if (victim > 0) DropWeapon(victim, false);
}

void KitWeaponSlots::UpdateTotalWeapons() {
  int32_t count = weaponOrder.empty() ? 0 : 1;
  for (int slot = 1; static_cast<size_t>(slot) < weaponOrder.size(); ++slot) {
    if (Owns(slot)) count += 1;
  }
  totalWeapons = count;
}

}  // namespace engine
