/*
 * Looks up the gun by its index in the record on enabling and writes its price to the label.
 */
#include "menus/CarUnlockPopupMenu.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Label.h"

void CarUnlockPopupMenu::OnEnable() {
  engine::Label* label = requiredCoins.Get();
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!label || !holder) return;
  const PlayerDataSerializeable& record = holder->playerData;
  const auto gun = static_cast<size_t>(record.SelectedVehicle_temp);
  // The sign needs its own test because the cast turns a negative index into a huge one.
  if (!record.gunsList || record.SelectedVehicle_temp < 0 || gun >= record.gunsList->size()) {
    engine::Log::Error("CarUnlockPopupMenu: the record has no gun ", record.SelectedVehicle_temp);
    return;
  }
  label->text = engine::ToText((*record.gunsList)[gun].UnlockPrice);
}
