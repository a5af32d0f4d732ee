/*
 * Drives the armory screen by passing each button press to the ZRTabContainer in currentTab, which
 * does the item work. OnEnable fills the tabs and opens startingTab, and OnTabSelected moves
 * currentTab; with no current tab the item buttons do nothing. A rewarded video runs across
 * several frames, so its tab and item are kept apart from the ones on show until OnRewardSuccess
 * uses them.
 */
#include "menus/GunSelectionMenu.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "menus/MenuEvents.h"
#include "menus/ZRTabContainer.h"
#include "services/AdsManager.h"

void GunSelectionMenu::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnTabSelected", &GunSelectionMenu::OnTabSelected);
  m.Add("OnItemSelected", &GunSelectionMenu::OnItemSelected);
  m.Add("loadNextGun", &GunSelectionMenu::loadNextGun);
  m.Add("SelectPreviousGun", &GunSelectionMenu::SelectPreviousGun);
  m.Add("OnBuyItem", &GunSelectionMenu::OnBuyItem);
  m.Add("OnBuyByVideo", &GunSelectionMenu::OnBuyByVideo);
  m.Add("OnSelectItem", &GunSelectionMenu::OnSelectItem);
  m.Add("ShowRewardedAdd", &GunSelectionMenu::ShowRewardedAdd);
  m.Add("ShowRewardedAddForTempGun", &GunSelectionMenu::ShowRewardedAddForTempGun);
}

void GunSelectionMenu::OnEnable() {
  instance = this;
  // Every tab gets its data before one is selected. The armory opens on startingTab each time, not
  // on the tab last looked at.
  for (const auto& tab : tabContainers) {
    if (tab) tab->SetData();
  }
  OnTabSelected(static_cast<int>(startingTab));
  if (engine::Image* image = tabImage.Get(); image && !imageSprites.empty()) {
    image->sprite = imageSprites[0];
    image->SetNativeSize();
  }
  MenuEvent("WeaponTab");
  if (cameObjets) cameObjets->SetActive(true);
}

void GunSelectionMenu::OnDisable() {
  for (const auto& tab : tabContainers) {
    if (!tab) continue;
    tab->SetSelectedItemOnDisable();
    tab->node().SetActive(true);
  }
  if (engine::Image* image = tabImage.Get(); image && imageSprites.size() > 1) {
    image->sprite = imageSprites[1];
    image->SetNativeSize();
  }
  if (cameObjets) cameObjets->SetActive(false);
}

void GunSelectionMenu::OnTabSelected(int tabIndex) {
  if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= tabContainers.size() || !tabContainers[tabIndex]) {
    engine::Log::Error("GunSelectionMenu: no sub-tab ", tabIndex);
    return;
  }
  // The chosen tab is in this loop too, so Selected(true) has to come after it or the loop would
  // undo it.
  for (const auto& tab : tabContainers) {
    if (!tab) continue;
    tab->node().SetActive(false);
    tab->Selected(false);
  }
  currentTab = tabContainers[static_cast<size_t>(tabIndex)];
  currentTab->Selected(true);
}

void GunSelectionMenu::OnItemSelected(int index) {
  if (ZRTabContainer* tab = currentTab.Get()) tab->OnTabSelected(index);
}

void GunSelectionMenu::loadNextGun() { OnItemSelected(1); }

void GunSelectionMenu::SelectPreviousGun() {
  if (ZRTabContainer* tab = currentTab.Get()) tab->OnTabSelected(tab->currentItem > 0 ? tab->currentItem - 1 : 0);
}

void GunSelectionMenu::OnBuyItem() {
  if (ZRTabContainer* tab = currentTab.Get()) tab->BuyItem();
}

void GunSelectionMenu::OnBuyByVideo() {
  ZRTabContainer* tab = currentTab.Get();
  if (!tab) return;
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    ShowNoVideoPopup("GunSelectionMenu");
    return;
  }
  // Both are set before the video starts, because its end reads them. If the player starts a video
  // on item 2 and moves on to item 4, item 2 is still the one unlocked.
  videoTab_ = tab;
  videoItem_ = tab->currentItem;
  // The menu may be gone by the time the video ends, so the callback holds a Ref and checks it
  // instead of using a bare this.
  engine::Ref<GunSelectionMenu> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    if (self) self->OnRewardSuccess(success);
  });
}

void GunSelectionMenu::OnRewardSuccess(bool isSuccess) {
  // The request is copied out and cleared first, whether the video succeeded or not, so one video
  // can't pay for an item twice.
  ZRTabContainer* tab = videoTab_.Get();
  const int item = videoItem_;
  videoTab_ = nullptr;
  videoItem_ = -1;
  if (!isSuccess || !tab) return;
  if (tab->BuyItemWithVideoAd(item)) MenuEvent("RD_ARItem");
}

void GunSelectionMenu::OnSelectItem() {
  if (ZRTabContainer* tab = currentTab.Get()) tab->SelectItem();
}
