/*
 * Credits a gold grant to the record through a routine that also times the coin effect and the
 * label's count.
 */
#include "menus/CoinHandler.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/ui/Label.h"
#include "menus/NoIncreamentor.h"

void CoinHandler::OnCreate() {
  instance = this;
  if (!PlayerDataController::Instance) return;
  initailGold = PlayerDataController::Instance->playerData.PlayerGold;
  if (totalGoldText) totalGoldText->text = engine::ToText(initailGold);
}

void CoinHandler::OnGoldAddition(int32_t addGold, bool is3X) {
  if (!PlayerDataController::Instance) {
    engine::Log::Error("CoinHandler: no player data to add gold to");
    return;
  }
  StartRoutine(GoldAddition(addGold, is3X));
}

engine::Routine CoinHandler::GoldAddition(int32_t addGold, bool is3X) {
  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  // The old amount is kept before the grant is added, because the counter starts from it: 100 gold
  // plus 50 stores 150 and counts from 100 by 50.
  initailGold = record.PlayerGold;
  record.PlayerGold += addGold;
  // The flag changes only the delay and the effect; `addGold` is not multiplied here.
  if (is3X) co_await engine::Seconds{0.5f};
  if (coin1xAnimation) coin1xAnimation->SetActive(!is3X);
  if (coin3xAnimation) coin3xAnimation->SetActive(is3X);
  co_await engine::Seconds{2.0f};
  if (noIncreamentor) {
    noIncreamentor->AddRemoveGold(initailGold, addGold);
  } else {
    engine::Log::Error("CoinHandler: no counter on ", node().name);
  }
}
