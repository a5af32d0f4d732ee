/*
 * Carries one sensitivity value between the player record, the slider and a static field of the
 * HUD. Enabling reads the record; moving the slider writes it.
 */
#include "menus/SenstivityController.h"

#include "core/PlayerDataController.h"
#include "engine/ui/Slider.h"
#include "levels/HudMenuManager.h"

void SenstivityController::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnValueChanged", &SenstivityController::OnValueChanged);
}

void SenstivityController::OnEnable() {
  if (const PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    Value = holder->playerData.SensivityValue;
    if (Value < kLeast) Value = kLeast;
  }
  if (slr) slr->SetValueWithoutNotify(Value);
  // Set directly because the silent slider update above does not lead to OnValueChanged.
  HudMenuManager::sensitivity = Value;
}

void SenstivityController::OnValueChanged(float value) {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    holder->playerData.SensivityValue = value;
    holder->Save();
  }
  HudMenuManager::sensitivity = value;
}
