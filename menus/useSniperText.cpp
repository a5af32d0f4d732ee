/*
 * Each time the component is enabled, a routine writes the hint to the HUD's wave line and later
 * blanks it; without a HUD or line, nothing is written.
 */
#include "menus/useSniperText.h"

#include "engine/ui/Label.h"
#include "levels/HudMenuManager.h"

namespace {

void SetWaveText(const char* text) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Label* line = hud ? hud->textWave.Get() : nullptr) line->text = text;
}

}  // namespace

void useSniperText::RegisterMethods(engine::MethodTable& m) { m.Add("ShowMessageText", &useSniperText::ShowMessageText); }

// Started by name, so the routine must stay in RegisterMethods.
void useSniperText::OnEnable() { StartRoutine("ShowMessageText"); }

engine::Routine useSniperText::ShowMessageText() {
  co_await engine::Seconds{2};
  SetWaveText(kHint);
  co_await engine::Seconds{4};
  // The hint stands from second 2 to second 6.
  SetWaveText("");
}
