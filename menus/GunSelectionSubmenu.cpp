/*
 * Runs the gun popup on two separate ideas: the gun looked at (currentCar) and the two guns
 * carried (GunSelected, mirrored in the record's primary and secondary). OnEnable rebuilds the
 * button lists and the queue from the record, so it has to run before a gun is selected or
 * equipped. SelectGun only changes what is shown, EquiptGun changes the carried pair and saves,
 * and BuyGunWithGold unlocks the gun looked at without equipping it. Buttons, models and the
 * record's weapon list share one index.
 */
#include "menus/GunSelectionSubmenu.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/ArmoryTabs.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"
#include "menus/NumberAnimatorScript.h"

namespace {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// An index outside the list is ignored, so callers can pass gun indexes from the record even when
// the scene has fewer buttons or models.
void ShowAt(const std::vector<engine::Ref<engine::Node>>& list, int i, bool shown) {
  if (i >= 0 && static_cast<size_t>(i) < list.size()) Show(list[static_cast<size_t>(i)], shown);
}

// The pointer leads into the live record: writes through it count at once but last only after
// Save. It is null while there is no player data.
PlayerDataSerializeable* Record() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  return holder ? &holder->playerData : nullptr;
}

void Save() {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->Save();
}

}  // namespace

void GunSelectionSubmenu::RegisterMethods(engine::MethodTable& m) {
  m.Add("SelectGun", &GunSelectionSubmenu::SelectGun);
  m.Add("EquiptGunInSecondPannel", &GunSelectionSubmenu::EquiptGunInSecondPannel);
  m.Add("BuyGunWithGold", &GunSelectionSubmenu::BuyGunWithGold);
  m.Add("BackgroundButtonDown", &GunSelectionSubmenu::BackgroundButtonDown);
  m.Add("BackgroundButtonUp", &GunSelectionSubmenu::BackgroundButtonUp);
}

void GunSelectionSubmenu::OnCreate() { instance = this; }

int GunSelectionSubmenu::GunCount() const {
  PlayerDataSerializeable* record = Record();
  const std::vector<PlayerItemData>* guns = record ? ArmoryItems(*record, ARMORY_TABS::WEAPON) : nullptr;
  return guns ? static_cast<int>(guns->size()) : 0;
}

// A gun the record doesn't have counts as not owned, the same as a locked one.
bool GunSelectionSubmenu::Owned(int i) const {
  PlayerDataSerializeable* record = Record();
  const PlayerItemData* gun = record ? ArmoryItem(*record, ARMORY_TABS::WEAPON, i) : nullptr;
  return gun && !gun->isLocked;
}

void GunSelectionSubmenu::SetBackground(int i, const engine::SpriteRef& sprite) {
  if (i < 0 || static_cast<size_t>(i) >= GunButtonBackGround.size()) return;
  if (engine::Button* button = GunButtonBackGround[static_cast<size_t>(i)].Get()) {
    if (auto* image = button->node().GetComponent<engine::Image>()) image->sprite = sprite;
  }
}

// Equipped mark on, equip mark off (equipped), or the reverse.
void GunSelectionSubmenu::Mark(int i, bool equipped) {
  ShowAt(EquiptedSpritesForAll, i, equipped);
  ShowAt(EqiptButtonsForPurchasedguns, i, !equipped);
}

void GunSelectionSubmenu::OnEnable() {
  if (AllGunsMain) AllGunsMain->transform.SetLocalScale({1, 1, 1});
  EquiptedSpritesForAll.clear();
  EqiptButtonsForPurchasedguns.clear();
  // A missing button or child still adds a null entry, so position i in both lists keeps meaning
  // gun i.
  for (const auto& button : GunButtonBackGround) {
    engine::Node* n = button ? &button->node() : nullptr;
    EquiptedSpritesForAll.emplace_back(n && n->childCount() > 0 ? n->child(0) : nullptr);
    EqiptButtonsForPurchasedguns.emplace_back(n && n->childCount() > 1 ? n->child(1) : nullptr);
  }
  GunSelected.clear();
  PlayerDataSerializeable* record = Record();
  if (!record) {
    engine::Log::Error("GunSelectionSubmenu: no player data for the gun popup");
    return;
  }
  for (const auto& model : Guns) Show(model, false);
  // All buttons start from the same plain state, with the equip mark on owned guns only. The two
  // carried guns are marked on top of this further down.
  for (int i = 0; i < static_cast<int>(GunButtonBackGround.size()); ++i) {
    ShowAt(EqiptButtonsForPurchasedguns, i, Owned(i));
    ShowAt(EquiptedSpritesForAll, i, false);
    SetBackground(i, NonSelected);
  }
  // These are references, so assigning secondary below changes the record itself.
  int32_t& primary = record->CurrentSelectedPrimaryGun;
  int32_t& secondary = record->CurrentSelectedSecondaryGun;
  // Two different guns should be carried. If both slots hold gun 0 and guns 0 and 3 are owned, the
  // secondary becomes 3. With no other owned gun both slots stay the same.
  if (primary == secondary) {
    for (int i = 0; i < GunCount(); ++i) {
      if (i != primary && Owned(i)) {
        secondary = i;
        break;
      }
    }
  }
  // The queue always holds two entries between calls, and its front is the one the next equip
  // drops. With primary 0 and secondary 2 it starts as 2, 0.
  GunSelected.push_back(secondary);
  GunSelected.push_back(primary);
  Mark(primary, true);
  ShowAt(Guns, primary, true);
  if (const PlayerItemData* gun = ArmoryItem(*record, ARMORY_TABS::WEAPON, primary); gun && GunsNamesText) {
    GunsNamesText->text = gun->itemName;
  }
  SetBackground(primary, Selected);
  Mark(secondary, true);
  Show(Eqipted_Sprite, true);
  Show(BuyButton, false);
  // The secondary may just have been filled in above, so the record is saved even though nothing
  // was pressed.
  Save();
  // This comes last because SelectGun compares the gun with the settled primary and secondary, and
  // its highlight replaces the one set above. Clearing the flag makes it happen for one opening
  // only.
  if (CurrentlyAGunIsBurchesed) {
    SelectGun(record->SelectedVehicle_temp);
    CurrentlyAGunIsBurchesed = false;
  }
}

void GunSelectionSubmenu::OnDisable() {
  for (const auto& model : Guns) Show(model, false);
}

// Puts gun i on show without equipping it. The index is also kept in the record as
// SelectedVehicle_temp, which OnEnable reads when it has to open on that gun.
void GunSelectionSubmenu::SelectGun(int i) {
  PlayerDataSerializeable* record = Record();
  if (!record || i < 0 || i >= GunCount()) {
    engine::Log::Error("GunSelectionSubmenu: no gun ", i, " to look at");
    return;
  }
  Show(Eqipted_Sprite, false);
  for (const auto& model : Guns) Show(model, false);
  ShowAt(Guns, i, true);
  currentCar = i;
  record->SelectedVehicle_temp = i;
  refreshContent();
  // refreshContent offers the equip button for any owned gun, so a carried one has to swap it for
  // the equipped mark afterwards.
  if (i == record->CurrentSelectedPrimaryGun || i == record->CurrentSelectedSecondaryGun) {
    Show(Eqipted_Sprite, true);
    Show(EqiptBtn, false);
  }
}

// A locked gun gets the buy button and an owned one the equip button, never both. It doesn't look
// at whether the gun is carried; SelectGun handles that after this call.
void GunSelectionSubmenu::refreshContent() {
  PlayerDataSerializeable* record = Record();
  const PlayerItemData* gun = record ? ArmoryItem(*record, ARMORY_TABS::WEAPON, currentCar) : nullptr;
  if (!gun) return;
  Show(BuyButton, gun->isLocked);
  Show(EqiptBtn, !gun->isLocked);
  if (BuyPrice) BuyPrice->text = std::to_string(gun->UnlockPrice);
  if (GunsNamesText) GunsNamesText->text = gun->itemName;
  for (int i = 0; i < static_cast<int>(GunButtonBackGround.size()); ++i) SetBackground(i, i == currentCar ? selected : unselected);
}

void GunSelectionSubmenu::EquiptGunInSecondPannel() { EquiptGun(currentCar); }

void GunSelectionSubmenu::EquiptGun(int j) {
  PlayerDataSerializeable* record = Record();
  if (!record) return;
  // Only an owned gun that is not carried already: equipping a carried one would leave both slots
  // holding the same gun.
  if (!Owned(j) || j == record->CurrentSelectedPrimaryGun || j == record->CurrentSelectedSecondaryGun) {
    engine::Log::Warning("GunSelectionSubmenu: gun ", j, " cannot be equipped");
    return;
  }
  // The new gun goes in at the back and the front one leaves. From 2, 0, equipping 5 drops 2 and
  // leaves 0, 5, so gun 0 is primary and 5 secondary. Equipping 3 next drops 0, and 5 becomes
  // primary with 3 as secondary.
  GunSelected.push_back(j);
  const int dropped = GunSelected.front();
  Mark(dropped, false);
  SetBackground(dropped, NonSelected);
  GunSelected.pop_front();
  const int head = GunSelected.front();
  SetBackground(head, NonSelected);
  // The primary's selected flag moves with it, so the armory shows this choice and keeps it.
  if (!ChooseArmoryItem(*record, ARMORY_TABS::WEAPON, head)) record->CurrentSelectedPrimaryGun = head;
  record->CurrentSelectedSecondaryGun = j;
  for (const auto& model : Guns) Show(model, false);
  // Mark turned the dropped gun's equip button on without asking whether it is owned, so this loop
  // clears both marks from every gun that isn't.
  for (int i = 0; i < static_cast<int>(GunButtonBackGround.size()); ++i) {
    if (!Owned(i)) {
      ShowAt(EquiptedSpritesForAll, i, false);
      ShowAt(EqiptButtonsForPurchasedguns, i, false);
    }
  }
  ShowAt(Guns, j, true);
  Mark(j, true);
  Show(EqiptBtn, false);
  Show(Eqipted_Sprite, true);
  SetBackground(j, Selected);
  Save();
}

void GunSelectionSubmenu::BuyGunWithGold() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  PlayerDataSerializeable& record = holder->playerData;
  // Gold and price are read before the purchase, because the header counter needs the old amount
  // to count down from. With 500 gold and a price of 200 it gets -200 and 500.
  const int32_t goldBefore = record.PlayerGold;
  const PlayerItemData* gun = ArmoryItem(record, ARMORY_TABS::WEAPON, currentCar);
  const int32_t price = gun ? gun->UnlockPrice : 0;
  // Any result but Bought leaves the popup, the counter and the saved record alone.
  if (BuyArmoryItem(record, ARMORY_TABS::WEAPON, currentCar) != ArmoryPurchase::Bought) return;
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  if (NumberAnimatorScript* counter = menu ? menu->numberAnimatorScript.Get() : nullptr) {
    counter->AddRemoveGold(-price, goldBefore);
  }
  holder->Save();
  // The row's button gets its equip mark, then refreshContent swaps the buy button for the equip
  // button, so the player can equip the gun as a separate step.
  ShowAt(EqiptButtonsForPurchasedguns, currentCar, true);
  refreshContent();
  MenuEvent("ARWEAPON");
}

// While the background is held the front menu is hidden and the models zoom in; BackgroundButtonUp
// reverses both.
void GunSelectionSubmenu::BackgroundButtonDown() {
  Show(frontMenu, false);
  if (engine::Animator* animator = AllGuns ? AllGuns->GetComponent<engine::Animator>() : nullptr) {
    animator->SetBool("zoom", true);
  }
}

void GunSelectionSubmenu::BackgroundButtonUp() {
  Show(frontMenu, true);
  if (engine::Animator* animator = AllGuns ? AllGuns->GetComponent<engine::Animator>() : nullptr) {
    animator->SetBool("zoom", false);
  }
}
