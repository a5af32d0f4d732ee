/*
 * Keeps the scopes' field of view tied to one slider. OnEnable loads the active sniper's range and
 * sets the slider without notifying, so it writes that weapon's starting view itself; later slider
 * moves arrive through ChangeZoomValue, which writes to the listed weapons.
 */
#include "player/first_person/ZoomSlider.h"

#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/ui/Slider.h"

void ZoomSlider::RegisterMethods(engine::MethodTable& m) { m.Add("ChangeZoomValue", &ZoomSlider::ChangeZoomValue); }

void ZoomSlider::OnEnable() {
  engine::Slider* slider = zoomslider.Get();
  for (const auto& sniper : Snipers) {
    engine::Node* object = sniper.Get();
    if (!object || !object->activeInHierarchy()) continue;
    const auto* range = object->GetComponent<GunScopeZoomValues>();
    if (!range) continue;
    sliderMin = range->zoomMin;
    SliderMax = range->zoomMax;
    if (slider) slider->SetRange(range->zoomMin, range->zoomMax);
    // With the default zoomMax of 22 the scope starts at 32 - 22 = 10 degrees.
    if (auto* weapon = object->GetComponent<engine::KitWeapon>()) weapon->zoomFOV = kFovBase - range->zoomMax;
    if (slider) slider->SetValueWithoutNotify(range->zoomMax);
  }
}

void ZoomSlider::ChangeZoomValue() {
  const engine::Slider* slider = zoomslider.Get();
  if (!slider) return;
  for (const auto& sniper : Snipers) {
    engine::Node* object = sniper.Get();
    if (auto* weapon = object ? object->GetComponent<engine::KitWeapon>() : nullptr) {
      weapon->zoomFOV = kFovBase - slider->value();
    }
  }
}
