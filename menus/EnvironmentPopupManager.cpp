/*
 * Writes the unlock price of the record's CurrentEnvironment into the popup's label whenever the
 * popup is enabled; without a record or entry the old text stays.
 */
#include "menus/EnvironmentPopupManager.h"

#include <string>

#include "core/PlayerDataController.h"
#include "engine/ui/Label.h"
#include "menus/ModeScenes.h"

void EnvironmentPopupManager::OnEnable() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder || !requiredCoins) return;
  PlayerDataSerializeable& record = holder->playerData;
  if (const PlayerEnvironment* entry = FindEnvironment(record, record.CurrentEnvironment)) {
    requiredCoins->text = std::to_string(entry->UnlockPrice);
  }
}
