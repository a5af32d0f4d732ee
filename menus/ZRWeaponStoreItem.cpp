/*
 * A tap hands the button's itemID to its tab's OnTabSelected, which does the showing; without a
 * tab it only logs.
 */
#include "menus/ZRWeaponStoreItem.h"

#include "engine/Log.h"
#include "menus/ZRTabContainer.h"

void ZRWeaponStoreItem::RegisterMethods(engine::MethodTable& m) { m.Add("OnItemClick", &ZRWeaponStoreItem::OnItemClick); }

void ZRWeaponStoreItem::OnItemClick() {
  if (ZRTabContainer* tab = currentTab.Get()) {
    tab->OnTabSelected(itemID);
  } else {
    engine::Log::Error("ZRWeaponStoreItem: item ", itemID, " has no tab");
  }
}
