/*
 * Offers a random unclicked promo entry and records the click on it. Draw copies an entry from
 * PromoDataController's list into promo and shows its picture. PromoteGame works from that copy:
 * it marks the entry in the holder's list, saves, opens the link if it passes the store check, and
 * draws again so that another entry can take its place.
 */
#include "services/PromoClickController.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "services/EventAnalyticsScript.h"
#include "services/PromoDataController.h"
#include "services/StorePage.h"

void PromoClickController::RegisterMethods(engine::MethodTable& m) {
  m.Add("PromoteGame", &PromoClickController::PromoteGame);
}

void PromoClickController::OnEnable() { Draw(); }

void PromoClickController::SetShown(bool shown) {
  if (engine::Image* image = promoImage.Get()) image->node().SetActive(shown);
}

void PromoClickController::Draw() {
  promo.reset();
  PromoDataController* holder = PromoDataController::Instance.Get();
  // Null both without a holder and with a record that has no list; either way the image is hidden
  // and promo stays empty, which makes PromoteGame do nothing.
  const auto* list = holder && holder->playerData.PromoListList ? &*holder->playerData.PromoListList : nullptr;
  if (!list || list->empty()) {
    SetShown(false);
    return;
  }
  const int count = static_cast<int>(list->size());
  // Entries are drawn with repetition, so the miss limit is what ends the loop when none can be
  // shown. With 3 entries it gives up after 12 misses, which can in rare cases pass over one that
  // could be shown.
  for (int misses = 0; misses < kDrawsPerEntry * count;) {
    const PromoDataSerializeableScript& entry = (*list)[static_cast<size_t>(engine::Random::Int(0, count))];
    // The picture is entry Id - 1 of the list; an Id outside it (a damaged or older file) cannot show.
    const bool hasPicture = entry.Id >= 1 && entry.Id <= static_cast<int>(promoSpriteList.size());
    if (!entry.isPromoClicked && hasPicture) {
      promo = entry;
      if (engine::Image* image = promoImage.Get()) image->sprite = promoSpriteList[static_cast<size_t>(entry.Id - 1)];
      SetShown(true);
      return;
    }
    ++misses;
  }
  SetShown(false);
}

void PromoClickController::PromoteGame() {
  if (!promo) return;
  const PromoDataSerializeableScript shown = *promo;
  if (PromoDataController* holder = PromoDataController::Instance.Get()) {
    if (holder->playerData.PromoListList) {
      for (PromoDataSerializeableScript& entry : *holder->playerData.PromoListList) {
        // The mark has to go on the holder's entries, since promo is only a copy and Save writes
        // the holder's list. Entries sharing the Id are marked together.
        if (entry.Id == shown.Id) entry.isPromoClicked = true;
      }
    }
    holder->Save();
  }
  if (store_page::IsStorePage(shown.gameLink)) {
    engine::Device::OpenUrl(shown.gameLink);
  } else {
    engine::Log::Error("PromoClickController: the promo link is not a store page; it is not opened");
  }
  Draw();
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddCustomEvent("PromoClicked", {});
}
