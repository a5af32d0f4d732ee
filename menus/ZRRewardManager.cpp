/*
 * Counts kills per enemy kind and pays a list of kill goals one after another. SetKillCount raises
 * a kind's counter in the key-value store; SetCurrentRewardDetails finds the first goal without a
 * claim flag, remembers its index in current_ and draws it. OnClaim pays that goal, sets its flag
 * and calls SetCurrentRewardDetails again after a delay, so until then current_ still points at
 * the paid goal.
 */
#include "menus/ZRRewardManager.h"

#include <algorithm>

#include "core/ClaimLedger.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/HeaderGold.h"

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

constexpr float kKindPictureSize = 128;

}  // namespace

std::string ZRRewardManager::KillCountKey(ENEMY_AI targetAnimal) {
  return MConstants::KillCount + std::string(EnemyKindName(targetAnimal));
}

void ZRRewardManager::SetKillCount(ENEMY_AI targetAnimal) {
  engine::KeyValueStore& store = Store();
  const std::string key = KillCountKey(targetAnimal);
  // No claim takes kills back off the counter, so goals of one kind share a running total: 12
  // kills pay a goal of 10 and then show as 12/25 on a following goal of 25.
  store.SetInt(key, store.GetInt(key) + 1);
  store.Save();
}

void ZRRewardManager::RegisterMethods(engine::MethodTable& m) {
  // CallLater in OnClaim names this method by the same string, so the two must change together.
  m.Add("SetCurrentRewardDetails", &ZRRewardManager::SetCurrentRewardDetails);
  m.Add("OnClaim", &ZRRewardManager::OnClaim);
}

void ZRRewardManager::OnFirstFrame() { SetCurrentRewardDetails(); }

// If goals 0 and 2 are both GANSTER1, goal 0 gets "IsClaimedGANSTER1" and goal 2, with one earlier
// match, "IsClaimedGANSTER1_2". Reordering goals of one kind therefore hands their flags to other
// goals. The index must be inside the list.
std::string ZRRewardManager::ClaimedKey(size_t index) const {
  const ENEMY_AI kind = rewardDetails[index].targetAnimal;
  // Earlier goals of the same kind: the first keeps the kind's own flag, later ones count on from 2.
  int same = 0;
  for (size_t i = 0; i < index; ++i) same += rewardDetails[i].targetAnimal == kind;
  std::string key = IsClaimed + std::string(EnemyKindName(kind));
  if (same > 0) key += "_" + std::to_string(same + 1);
  return key;
}

const ZRRewardDetails* ZRRewardManager::currentRewardDetails() const {
  if (current_ < 0 || current_ >= static_cast<int>(rewardDetails.size())) return nullptr;
  return &rewardDetails[static_cast<size_t>(current_)];
}

void ZRRewardManager::SetCurrentRewardDetails() {
  // Stays -1 when each goal has its flag, which makes currentRewardDetails return nullptr and the
  // panel switch itself off.
  current_ = -1;
  for (size_t i = 0; i < rewardDetails.size(); ++i) {
    if (Store().GetInt(ClaimedKey(i)) == 0) {
      current_ = static_cast<int>(i);
      break;
    }
  }
  const ZRRewardDetails* goal = currentRewardDetails();
  if (!goal) {
    SetShown(claimObject, false);
    node().SetActive(false);
    return;
  }
  // At least 1, since the bar divides by it.
  const int32_t target = std::max(goal->targetCount, 1);
  const int32_t count = Store().GetInt(KillCountKey(goal->targetAnimal));
  SetShown(claimObject, count >= goal->targetCount);
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  const auto kind = static_cast<size_t>(goal->targetAnimal);
  if (engine::Image* image = targetImage.Get(); image && holder && kind < holder->ListOfAnimalSprites.size()) {
    image->sprite = engine::Sprite::Make(holder->ListOfAnimalSprites[kind], kKindPictureSize, kKindPictureSize);
    image->SetNativeSize();
  }
  if (engine::Image* image = rewardImage.Get()) {
    image->sprite = goal->rewardSprite;
    image->SetNativeSize();
  }
  if (engine::Image* bar = progressBar.Get()) bar->SetFillAmount(static_cast<float>(count) / static_cast<float>(target));
  if (engine::Label* label = countText.Get()) {
    label->text = engine::ToText(std::clamp(count, 0, goal->targetCount)) + "/" + engine::ToText(goal->targetCount);
  }
  if (engine::Label* label = detailsText.Get()) label->text = goal->rewardDescription;
  SetShown(rewardParticle, false);
}

void ZRRewardManager::OnClaim() {
  const ZRRewardDetails* goal = currentRewardDetails();
  if (!goal) return;
  const std::string claimed = ClaimedKey(static_cast<size_t>(current_));
  // One payment per goal: a second tap before the next goal shows finds it claimed.
  if (Store().GetInt(claimed) != 0 || Store().GetInt(KillCountKey(goal->targetAnimal)) < goal->targetCount) return;
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // Leaving before the flag is set keeps the goal claimable.
  if (!holder) {
    engine::Log::Error("ZRRewardManager: no player data to pay the kill reward into");
    return;
  }
  const int32_t before = holder->playerData.PlayerGold;
  ClaimLedger::Pay(*holder, {kRewardGold, {}}, [&](engine::KeyValueStore& store) { store.SetInt(claimed, 1); });
  SetShown(rewardParticle, true);
  CountHeaderGold(kRewardGold, before);
  SetShown(claimObject, false);
  // If the next goal is already reached, its claim button shows as soon as this call runs.
  CallLater("SetCurrentRewardDetails", kNextGoalDelay);
}
