#pragma once
// The rewarded videos the reward screens offer: a ready video plays and its end (watched or not) goes
// back to the component that offered it, if that is still there; without a ready video the caller's
// no-video popup shows instead.
#include "engine/Node.h"
#include "engine/Object.h"
#include "menus/MainMenuManager.h"
#include "services/AdsManager.h"

/// Plays a rewarded video for `owner`, whose `onDone` gets the outcome; false (and `noVideoPopup`
/// shown, when there is one) when no video is ready.
template <typename T>
bool OfferRewardedVideo(T& owner, void (T::*onDone)(bool), engine::Node* noVideoPopup) {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    if (noVideoPopup) noVideoPopup->SetActive(true);
    return false;
  }
  engine::Ref<T> self(&owner);
  ads->ShowRewardBasedVideo([self, onDone](bool success) {
    if (T* target = self.Get()) (target->*onDone)(success);
  });
  return true;
}

/// The menu scene's no-video popup; nullptr outside the menu scene.
inline engine::Node* MenuNoVideoPopup() {
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  return menu ? menu->noVideoPopup.Get() : nullptr;
}
