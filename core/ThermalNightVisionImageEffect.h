#pragma once
// The thermal view's full-screen effect on the gameplay camera; the HUD switches it on and off. The
// rest of the class (shader parameters, the activation sound, the pass) comes with the thermal effect
// feature.
#include "engine/Component.h"

class ThermalNightVisionImageEffect : public engine::Component {
  ENGINE_COMPONENT(ThermalNightVisionImageEffect)
};
