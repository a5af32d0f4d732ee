#pragma once
// A pendulum about its local z axis: sin(time / period) x angle degrees.
#include "engine/Component.h"

class SineWaveRotator : public engine::Component {
  ENGINE_COMPONENT(SineWaveRotator)
 public:
  float _Angle = 0;   ///< degrees either side
  float _Period = 1;  ///< seconds per radian of the swing
  float _Time = 0;

  void OnFrame() override;
  /// The swing's angle after `time` seconds, degrees.
  static float Swing(float time, float period, float angle);
};
