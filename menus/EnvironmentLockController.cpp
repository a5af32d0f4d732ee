/*
 * Fills one environment card from the player record each time it is enabled: the price text, and
 * the lock overlay hidden if the environment is open. Without a record entry the card stays as the
 * scene has it.
 */
#include "menus/EnvironmentLockController.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menus/ModeScenes.h"

void EnvironmentLockController::OnEnable() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  const PlayerEnvironment* entry = holder ? FindEnvironment(holder->playerData, EnvironmentId) : nullptr;
  if (!entry) {
    engine::Log::Error("EnvironmentLockController: no environment ", EnvironmentId, " in the record");
    return;
  }
  // An environment that is already open gets its price written too.
  if (engine::Label* price = priceText.Get()) price->text = std::to_string(entry->UnlockPrice);
  // Only ever lifted: the scene shows the lock to begin with.
  if (!entry->isLocked && lockOverLay) lockOverLay->SetActive(false);
}
