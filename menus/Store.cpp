/*
 * Swaps the tab's picture as the component is enabled and disabled, and offers a video whose
 * success opens a popup. No gold is paid here; the popup is the only result.
 */
#include "menus/Store.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "menus/MainMenuManager.h"
#include "menus/RewardedVideo.h"
#include "services/EventAnalyticsScript.h"

namespace {

// A missing image or too short a sprite list leaves the picture as it is. The native size is taken
// after the sprite is set, so that it fits the new one.
void ShowSprite(engine::Image* image, const std::vector<engine::SpriteRef>& sprites, size_t which) {
  if (!image || which >= sprites.size()) return;
  image->sprite = sprites[which];
  image->SetNativeSize();
}

}  // namespace

void Store::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnFreeGold", &Store::OnFreeGold);
  m.Add("OnRewardSuccess", &Store::OnRewardSuccess);
  m.Add("SetPricing", &Store::SetPricing);
}

void Store::OnCreate() { instance = this; }

void Store::OnEnable() {
  engine::Image* image = tabImage.Get();
  ShowSprite(image, imageSprites, 0);
  if (image) {
    const MainMenuManager* menu = MainMenuManager::Instance.Get();
    const bool behind = menu && menu->currentMenuName != MenuNames::MAIN_MENU && engine::Scenes::ActiveName() == "UIScene";
    // Only z changes; x and y are kept. Writing 0 in the other case brings back a picture that was
    // moved behind earlier.
    engine::Vec3 at = image->node().transform.localPosition();
    at.z = behind ? kBehindZ : 0;
    image->node().transform.SetLocalPosition(at);
  }
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent("StoreTab");
}

void Store::OnDisable() { ShowSprite(tabImage.Get(), imageSprites, 1); }

void Store::OnFreeGold() {
  OfferRewardedVideo(*this, &Store::OnRewardSuccess, MenuNoVideoPopup());
}

void Store::OnRewardSuccess(bool isSuccess) {
  if (!isSuccess) return;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::CONGRATS_POPUP);
}
