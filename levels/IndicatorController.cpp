/*
 * Checks the player record once, on the first frame; without a record holder the node is left as
 * it is.
 */
#include "levels/IndicatorController.h"

#include "core/PlayerDataController.h"
#include "engine/Node.h"

void IndicatorController::OnFirstFrame() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (holder && holder->playerData.CurrentMode == kHiddenInMode) node().SetActive(false);
}
