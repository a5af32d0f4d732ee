/*
 * Shows a rewarded video when one is ready and passes its outcome to OnVideoEnded; otherwise it
 * opens the no-video popup, or logs an error if there is none.
 */
#include "levels/AmmoVideoRefill.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "services/AdsManager.h"

void AmmoVideoRefill::RegisterMethods(engine::MethodTable& m) {
  // The string is the name by which scene bindings call the method, so renaming it breaks them.
  m.Add("WatchVideoToRefill", &AmmoVideoRefill::WatchVideoToRefill);
}

void AmmoVideoRefill::WatchVideoToRefill() {
  AdsManager* ads = AdsManager::instance.Get();
  if (ads && ads->isAdReady()) {
    // The callback holds a Ref instead of `this`, because the dialog may be gone when the video
    // ends; the outcome is then dropped.
    engine::Ref<AmmoVideoRefill> self(this);
    ads->ShowRewardBasedVideo([self](bool success) {
      if (AmmoVideoRefill* offer = self.Get()) offer->OnVideoEnded(success);
    });
    return;
  }
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Node* popup = hud ? hud->noVideoPopup.Get() : nullptr) {
    popup->SetActive(true);
  } else {
    engine::Log::Error("AmmoVideoRefill: no video ready and no popup to say so");
  }
}

void AmmoVideoRefill::OnVideoEnded(bool success) {
  if (!success) return;
  if (FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get()) {
    slots->AddBulletsAfterVideo();
  } else {
    engine::Log::Error("AmmoVideoRefill: the video was earned but there are no weapon slots to refill");
  }
}
