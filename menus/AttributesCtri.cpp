/*
 * Copies the stat values into fill bars and labels each time the component is enabled, so values
 * must be set before that to show.
 */
#include "menus/AttributesCtri.h"

#include <string>

#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

void Bar(const engine::Ref<engine::Image>& bar, float value, float max) {
  // A zero maximum gives an empty bar instead of a division by zero; 45 of 100 fills 0.45.
  if (bar) bar->SetFillAmount(max != 0 ? value / max : 0);
}

void Number(const engine::Ref<engine::Label>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void AttributesCtri::OnEnable() {
  Bar(damage, damageToShow, damageMax);
  Bar(capacity, capacityToShow, capacityMax);
  Bar(firerate, firerateToShow, firerateMax);
  Bar(acuracy, acuracyToShow, acuracyMax);
  Bar(range, rangeToShow, rangeMax);
  Number(damageToShowTxt, engine::ToText(damageToShow));
  Number(capacityToShowTxt, engine::ToText(capacityToShow));
  Number(firerateToShowTxt, engine::ToText(firerateToShow));
  Number(acuracyToShowTxt, engine::ToText(acuracyToShow));
  // Zero means no scope here; other values get an "x" suffix.
  Number(rangeToShowTxt, rangeToShow == 0 ? std::string("No Scope") : engine::ToText(rangeToShow) + "x");
}
