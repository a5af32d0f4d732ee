/*
 * Each enabling arms one payment, and the button's handler uses it up.
 */
#include "menus/CongratsPopup.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Label.h"
#include "menus/HeaderGold.h"

void CongratsPopup::RegisterMethods(engine::MethodTable& m) { m.Add("giveReward", &CongratsPopup::giveReward); }

void CongratsPopup::OnEnable() {
  given_ = false;
  if (engine::Label* label = requiredCoins.Get()) label->text = engine::ToText(Reward);
}

void CongratsPopup::giveReward() {
  // The popup opens once per watched video; its gold is paid once per opening.
  if (given_) return;
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // This exit leaves `given_` false, so a later press can still pay.
  if (!holder) {
    engine::Log::Error("CongratsPopup: no player data to pay the gold into");
    return;
  }
  given_ = true;
  // Read before the gold is added so the header counts from the old amount: 120 with a reward of
  // 50 counts from 120 and saves 170.
  const int32_t before = holder->playerData.PlayerGold;
  CountHeaderGold(Reward, before);
  holder->playerData.PlayerGold += Reward;
  holder->Save();
}
