/*
 * Offers a rank-up and pays it out at most once per showing. OnEnable rearms given_ and fills the
 * labels, and giveReward changes and saves the record. At Rank 3 the popup shows 4, the rank
 * giveReward then stores.
 */
#include "menus/LevelUpMenuManager.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Label.h"

void LevelUpMenuManager::RegisterMethods(engine::MethodTable& m) { m.Add("giveReward", &LevelUpMenuManager::giveReward); }

void LevelUpMenuManager::OnEnable() {
  given_ = false;
  if (engine::Label* label = requiredCoins.Get()) label->text = engine::ToText(Reward);
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (engine::Label* label = rankText.Get(); label && holder) label->text = engine::ToText(holder->playerData.Rank + 1);
}

void LevelUpMenuManager::giveReward() {
  // One rank per showing: a second press would rank up and pay again.
  if (given_) return;
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("LevelUpMenuManager: no player data to rank up");
    return;
  }
  // Set only after the holder check, so a press without player data does not use up the reward.
  given_ = true;
  holder->playerData.PlayerGold += Reward;
  holder->playerData.Rank += 1;
  holder->Save();
}
