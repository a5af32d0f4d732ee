#pragma once
// The same pendulum as SineWaveRotator, under the name other scenes use.
#include "engine/Component.h"

class Rotator : public engine::Component {
  ENGINE_COMPONENT(Rotator)
 public:
  float _Angle = 0;
  float _Period = 1;
  float _Time = 0;

  void OnFrame() override;
};
