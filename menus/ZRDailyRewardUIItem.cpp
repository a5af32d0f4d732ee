/*
 * Draws one day card from its own fields and the manager's claim state. SetData works out whether
 * the day is ready or claimed and sets the two state nodes and the sprite to match. A ready,
 * unclaimed card also registers itself with the manager and enables both of its claim buttons.
 */
#include "menus/ZRDailyRewardUIItem.h"

#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/ZrDailyRewardManager.h"

namespace {
constexpr int32_t kLastDay = 7;  // keeps its scene text: the week's big prize
}  // namespace

void ZRDailyRewardUIItem::RegisterMethods(engine::MethodTable& m) { m.Add("SetData", &ZRDailyRewardUIItem::SetData); }

void ZRDailyRewardUIItem::SetData() {
  if (engine::Label* label = dayText.Get()) label->text = "Day " + engine::ToText(dayNumber);
  if (engine::Label* label = rewardText.Get(); label && dayNumber != kLastDay) label->text = engine::ToText(RewardValue);
  ZrDailyRewardManager* manager = zrDailyRewardManager.Get();
  // Only the day in turn can be ready; the test (and its log line) is for that card.
  const bool ready = manager && dayNumber == manager->GetLastClaimReward() + 1 && manager->IsDailyRewardReadyToCollect(dayNumber);
  const bool done = manager && manager->IsDailyRewardClaimed(dayNumber);
  if (engine::Node* n = claimed.Get()) n->SetActive(done);
  if (engine::Node* n = notClaimed.Get()) n->SetActive(!done);
  // Claimed wins over ready: a day that tests as both keeps the claimed sprite, and the block
  // below leaves the manager alone.
  int sprite = ready || done ? kClaimedSprite : kWaitingSprite;
  if (ready && !done) {
    sprite = kReadySprite;
    manager->selectedItem = this;
    for (const auto& button : {manager->btnClaim, manager->btnVideoClaim}) {
      if (engine::Button* b = button.Get()) b->interactable = true;
    }
  }
  engine::Image* icon = Icon.Get();
  // A sprite list too short for this state leaves the picture unchanged.
  if (icon && static_cast<size_t>(sprite) < buttonSprites.size()) icon->sprite = buttonSprites[static_cast<size_t>(sprite)];
}
