/*
 * Builds the cards once, on the tab's first frame, by reading each trophy's kill counter; enabling
 * and disabling afterwards only swap the tab button's picture and send the event.
 * SetTrophiesDetails adds cards to the two groups and removes none, so each run of it adds a full
 * set.
 */
#include "menus/ZRTrophieManager.h"

#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiRect.h"
#include "menus/ZRRewardManager.h"
#include "menus/ZRTrophieItem.h"
#include "services/EventAnalyticsScript.h"

namespace {

constexpr float kKindPictureSize = 128;

// An index the sprite list does not hold leaves the picture as it is. The size is set after the
// sprite because it is taken from the sprite.
void ShowTab(const engine::Ref<engine::Image>& tab, const std::vector<engine::SpriteRef>& sprites, size_t which) {
  engine::Image* image = tab.Get();
  if (!image || which >= sprites.size()) return;
  image->sprite = sprites[which];
  image->SetNativeSize();
}

}  // namespace

void ZRTrophieManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("SetTrophiesDetails", &ZRTrophieManager::SetTrophiesDetails);
}

void ZRTrophieManager::OnFirstFrame() { SetTrophiesDetails(); }

void ZRTrophieManager::OnEnable() {
  ShowTab(tabImage, imageSprites, 0);
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent("TrophieTab");
}

void ZRTrophieManager::OnDisable() { ShowTab(tabImage, imageSprites, 1); }

void ZRTrophieManager::SetTrophiesDetails() {
  // Checked before the loop because the template is dereferenced below without another test.
  if (!trophieItemTemplate || !acquiredTrophieTransform || !acquiredNotTrophieTransform) {
    engine::Log::Error("ZRTrophieManager: no card template or card groups");
    return;
  }
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  for (const ZrTrophieDetails& trophy : zrTrophieDetails) {
    // The key is built by ZRRewardManager, so both sides spell it alike. One kill is enough: a
    // count of 1 gives an acquired card, 0 a locked one.
    const int32_t count = engine::KeyValueStore::Instance().GetInt(ZRRewardManager::KillCountKey(trophy.targetAnimal));
    const bool acquired = count > 0;
    engine::Node* parent = acquired ? acquiredTrophieTransform.Get() : acquiredNotTrophieTransform.Get();
    engine::Node* card = engine::Instantiate(*trophieItemTemplate, parent);
    ZRTrophieItem* item = card ? card->GetComponent<ZRTrophieItem>() : nullptr;
    // Each card comes from the same template, so the first failure ends the whole build. The
    // half-made card is destroyed so that no blank one stays in the group.
    if (!item) {
      engine::Log::Error("ZRTrophieManager: the card template carries no ZRTrophieItem");
      if (card) engine::Destroy(card);
      return;
    }
    // The enemy kind doubles as the index into the sprite list; a kind beyond its end keeps the
    // template's picture.
    const auto kind = static_cast<size_t>(trophy.targetAnimal);
    if (engine::Image* image = item->targetImage.Get()) {
      if (holder && kind < holder->ListOfAnimalSprites.size()) {
        image->sprite = engine::Sprite::Make(holder->ListOfAnimalSprites[kind], kKindPictureSize, kKindPictureSize);
      }
      image->color = acquired ? engine::Color::White() : engine::Color{0, 0, 0, 1};
    }
    if (engine::Node* details = item->unlockedDetails.Get()) details->SetActive(acquired);
    if (acquired) {
      if (engine::Label* label = item->unlockLevelText.Get()) label->text = "LEVEL " + engine::ToText(trophy.unlockAtLv);
      if (engine::Label* label = item->detailsText.Get()) label->text = std::string(EnemyKindName(trophy.targetAnimal));
    } else if (engine::Label* label = item->detailsText.Get()) {
      label->text = "Unlock at Lv " + engine::ToText(trophy.unlockAtLv);
    }
    if (engine::Image* bg = item->bgImage.Get(); bg && !bgImageSprites.empty()) {
      // The upper bound is the list's size, so this relies on Random::Int leaving that bound out:
      // 3 backgrounds give 0, 1 or 2.
      bg->sprite = bgImageSprites[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(bgImageSprites.size())))];
    }
    card->transform.SetLocalScale({1, 1, 1});
  }
  // Laid out once after the loop, when the cards and their texts are in place.
  if (engine::Node* content = scrollViewContent.Get()) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&engine::UiRect::Of(*content));
  }
}
