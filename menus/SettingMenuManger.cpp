/*
 * Copies the record's settings into two switches when enabled, and copies the switches back when
 * they change. Sound takes effect immediately. Quality goes through a routine that keeps a dialog
 * up for a moment before the setting is stored and applied.
 */
#include "menus/SettingMenuManger.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void SettingMenuManger::RegisterMethods(engine::MethodTable& m) {
  m.Add("ToggleSound", &SettingMenuManger::ToggleSound);
  m.Add("ToggleQuality", &SettingMenuManger::ToggleQuality);
  m.Add("DecrementCount", &SettingMenuManger::DecrementCount);
  m.Add("changeQuality", &SettingMenuManger::changeQuality);
}

void SettingMenuManger::OnEnable() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  const PlayerDataSerializeable& record = holder->playerData;
  // Showing the record is no change of it: the switches' bindings must not run (and save) here.
  if (toggleSound) toggleSound->SetIsOnWithoutNotify(record.isSoundOn);
  if (toggleQuality) {
    toggleQuality->SetIsOnWithoutNotify(record.isHighQuality);
    Show(qualityDialog, false);
  }
  if (soundBg && toggleSound) soundBg->node().SetActive(!toggleSound->isOn());
}

// Mutes through the listener's volume, which affects all sound at once; the picture shows the
// opposite of the switch.
void SettingMenuManger::ToggleSound() {
  if (!toggleSound) return;
  const bool on = toggleSound->isOn();
  engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    holder->playerData.isSoundOn = on;
    holder->Save();
  }
  if (soundBg) soundBg->node().SetActive(!on);
}

void SettingMenuManger::ToggleQuality() {
  Show(qualityDialog, true);
  Show(highQualityWarning, toggleQuality && toggleQuality->isOn());
  // Restarts the wait on each toggle, so the setting is applied once: toggles at 0 and 0.6 seconds
  // lead to one change at 1.6.
  StopRoutine("DecrementCount");
  StartRoutine("DecrementCount");
}

engine::Routine SettingMenuManger::DecrementCount() {
  co_await engine::RealSeconds{kQualityDialogSeconds};
  changeQuality();
}

// Reads the switch now rather than at the toggle, so the last position wins. Without a record or
// switch the dialog still closes but nothing is stored.
void SettingMenuManger::changeQuality() {
  Show(qualityDialog, false);
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder || !toggleQuality) return;
  holder->playerData.isHighQuality = toggleQuality->isOn();
  MConstants::SetQualitySetting();
  holder->Save();
}
