/*
 * Maps a tab to its item list and its selection index inside the record, and builds choosing and
 * buying on those two lookups. The pointers and references handed out point into the record
 * itself, so replacing or resizing a list invalidates them. Choosing and buying both go through
 * the bounds check in ArmoryItem before they change anything.
 */
#include "menus/ArmoryTabs.h"

#include "core/PlayerDataSerializeable.h"

std::vector<PlayerItemData>* ArmoryItems(PlayerDataSerializeable& record, ARMORY_TABS tab) {
  std::optional<std::vector<PlayerItemData>>* list = nullptr;
  switch (tab) {
    case ARMORY_TABS::WEAPON: list = &record.gunsList; break;
    case ARMORY_TABS::CHARACTER: list = &record.characterTopList; break;
    case ARMORY_TABS::BOTTOM: list = &record.characterBottomList; break;
    case ARMORY_TABS::HAT: list = &record.characterHatList; break;
  }
  // Null covers both a tab value outside the enumeration and a list the record does not hold yet.
  return list && *list ? &**list : nullptr;
}

int32_t& ArmorySelection(PlayerDataSerializeable& record, ARMORY_TABS tab) {
  switch (tab) {
    case ARMORY_TABS::CHARACTER: return record.selectedSkin;
    case ARMORY_TABS::BOTTOM: return record.selectedArrow;
    case ARMORY_TABS::HAT: return record.SelectedHat;
    case ARMORY_TABS::WEAPON: break;
  }
  // WEAPON and values outside the enumeration end here, since a reference must refer to something.
  return record.CurrentSelectedPrimaryGun;
}

PlayerItemData* ArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index) {
  std::vector<PlayerItemData>* items = ArmoryItems(record, tab);
  if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
  return &(*items)[static_cast<size_t>(index)];
}

bool ChooseArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index) {
  if (!ArmoryItem(record, tab, index)) return false;
  for (PlayerItemData& item : *ArmoryItems(record, tab)) item.isSelected = false;
  ArmoryItem(record, tab, index)->isSelected = true;
  ArmorySelection(record, tab) = index;
  return true;
}

void MatchArmoryFlags(PlayerDataSerializeable& record, ARMORY_TABS tab) {
  ChooseArmoryItem(record, tab, ArmorySelection(record, tab));
}

ArmoryPurchase BuyArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index) {
  PlayerItemData* item = ArmoryItem(record, tab, index);
  if (!item) return ArmoryPurchase::NoSuchItem;
  if (!item->isLocked) return ArmoryPurchase::Owned;
  // With 500 gold a price of 500 buys and leaves 0; a price of 501 returns here with nothing
  // changed.
  if (record.PlayerGold < item->UnlockPrice) return ArmoryPurchase::ShortOfGold;
  record.PlayerGold -= item->UnlockPrice;
  item->isLocked = false;
  return ArmoryPurchase::Bought;
}
