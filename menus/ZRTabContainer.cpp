#include "menus/ZRTabContainer.h"

#include <algorithm>
#include <string>

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/ZRWeaponStoreItem.h"

namespace {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void ZRTabContainer::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnTabSelected", &ZRTabContainer::OnTabSelected);
  m.Add("BuyItem", &ZRTabContainer::BuyItem);
  m.Add("SelectItem", &ZRTabContainer::SelectItem);
}

PlayerDataSerializeable* ZRTabContainer::Record() const {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  return holder ? &holder->playerData : nullptr;
}

std::vector<PlayerItemData>* ZRTabContainer::tabItemDataList() const {
  PlayerDataSerializeable* record = Record();
  return record ? ArmoryItems(*record, myTab) : nullptr;
}

void ZRTabContainer::SetData() {
  PlayerDataSerializeable* record = Record();
  if (!record) {
    engine::Log::Error("ZRTabContainer: no player data for the ", ArmoryTabName(myTab), " tab");
    return;
  }
  // The selection field is what counts: a grant or a gun swap may have written it without the flags.
  MatchArmoryFlags(*record, myTab);
  currentItem = ArmorySelection(*record, myTab);
  const std::vector<PlayerItemData>* items = ArmoryItems(*record, myTab);
  if (!items || currentItem < 0 || static_cast<size_t>(currentItem) >= items->size()) currentItem = 0;
}

void ZRTabContainer::Selected(bool isSelected) {
  if (engine::Image* image = tabImage.Get(); image && imageSprites.size() > 1) {
    image->sprite = imageSprites[isSelected ? 0 : 1];
  }
  if (isSelected) {
    OnTabSelected(currentItem);
    return;
  }
  // The grid, labels and buttons are shared: the selected sub-tab draws them right after, so the others
  // only put their previews away.
  for (const auto& preview : tab3dObjects) Show(preview, false);
}

void ZRTabContainer::OnTabSelected(int next) {
  const std::vector<PlayerItemData>* items = tabItemDataList();
  if (items && (next < 0 || static_cast<size_t>(next) >= items->size())) {
    engine::Log::Warning("ZRTabContainer: no item ", next, " in the ", ArmoryTabName(myTab), " tab; showing item ",
                         currentItem);
    next = currentItem;
  }
  currentItem = next;
  OnItemRefresh(next);
  if (engine::Node* effect = selectionEffect.Get()) {
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

void ZRTabContainer::OnItemRefresh(int index) {
  for (const auto& button : weaponItemsList) {
    if (button) button->node().SetActive(false);
  }
  const std::vector<PlayerItemData>* items = tabItemDataList();
  if (!items) return;
  // The scene may offer more items than a saved record holds (only guns are added to an old record):
  // what the record lacks is not shown.
  for (size_t i = 0; i < tab3dObjects.size(); ++i) {
    const bool held = i < items->size();
    Show(tab3dObjects[i], held && static_cast<int>(i) == index);
    ZRWeaponStoreItem* button = i < weaponItemsList.size() ? weaponItemsList[i].Get() : nullptr;
    if (!held || !button) continue;
    button->node().SetActive(true);
    if (engine::Image* icon = button->itemImage.Get(); icon && i < tabImageSprites.size()) icon->sprite = tabImageSprites[i];
    button->itemID = static_cast<int32_t>(i);
    Show(button->lockImage, (*items)[i].isLocked);
    button->currentTab = this;
  }
  if (index < 0 || static_cast<size_t>(index) >= items->size()) return;
  const PlayerItemData& item = (*items)[static_cast<size_t>(index)];
  engine::Log::Info("Islocke ", item.isLocked ? "True" : "False");
  Show(buyBtn, item.isLocked);
  Show(selcetBtn, !item.isLocked && !item.isSelected);
  Show(Equipedbtn, !item.isLocked && item.isSelected);
  SetText(itemPriceText, std::to_string(item.UnlockPrice));
  SetText(itemNameText, item.itemName);
}

void ZRTabContainer::Choose(int index) {
  if (PlayerDataSerializeable* record = Record()) ChooseArmoryItem(*record, myTab, index);
}

void ZRTabContainer::BuyItem() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  PlayerDataSerializeable& record = holder->playerData;
  const int32_t goldBefore = record.PlayerGold;
  const PlayerItemData* item = ArmoryItem(record, myTab, currentItem);
  const int32_t price = item ? item->UnlockPrice : 0;
  if (BuyArmoryItem(record, myTab, currentItem) != ArmoryPurchase::Bought) return;
  Choose(currentItem);
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  if (NumberAnimatorScript* counter = menu ? menu->numberAnimatorScript.Get() : nullptr) {
    counter->AddRemoveGold(-price, goldBefore);
  }
  holder->Save();
  OnTabSelected(currentItem);
  MenuEvent("AR" + std::string(ArmoryTabName(myTab)));
}

bool ZRTabContainer::BuyItemWithVideoAd(int index) {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return false;
  PlayerItemData* item = ArmoryItem(holder->playerData, myTab, index);
  // One grant per item: a late second report of a video, or a video for an item bought meanwhile,
  // grants nothing.
  if (!item || !item->isLocked) return false;
  item->isLocked = false;
  Choose(index);
  holder->Save();
  OnTabSelected(currentItem);
  MenuEvent("ARV" + std::string(ArmoryTabName(myTab)));
  return true;
}

void ZRTabContainer::SelectItem() {
  PlayerDataSerializeable* record = Record();
  const PlayerItemData* item = record ? ArmoryItem(*record, myTab, currentItem) : nullptr;
  if (!item || item->isLocked) return;  // only what is owned is worn or carried
  Choose(currentItem);
  OnTabSelected(currentItem);
}

void ZRTabContainer::SetSelectedItemOnDisable() {
  // The choices were written to the selection field as they were made; the field is never written
  // back from the flags here, which would undo a grant made while the armory was open.
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->Save();
}
