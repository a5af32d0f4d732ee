#pragma once
// The look-sensitivity slider: it opens at the record's value (at least 0.3) and every move of it is
// saved and handed to the HUD.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Slider;
}

class SenstivityController : public engine::Component {
  ENGINE_COMPONENT(SenstivityController)
 public:
  static constexpr float kLeast = 0.3f;

  float Value = 1;
  engine::Ref<engine::Slider> slr;

  static void RegisterMethods(engine::MethodTable& m);

  /// Opens at the record's sensitivity, raised to 0.3 (in memory); the slider is set without
  /// reporting a change, so the record keeps its own value until the player moves it.
  void OnEnable() override;
  void OnValueChanged(float value);
};
