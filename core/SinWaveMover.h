#pragma once
// Bobs up and down about where it stood, starting after a random 0.75, 1.5, 2.25 or 3 s so that a
// row of them is out of step. The phase runs through 360 degrees per `m_period` seconds.
#include "engine/Component.h"
#include "engine/Math.h"

class SinWaveMover : public engine::Component {
  ENGINE_COMPONENT(SinWaveMover)
 public:
  bool isStart = false;
  engine::Vec3 m_centerPosition{};
  float m_degrees = 0;   ///< phase, degrees in 0..360
  float m_speed = 1;     ///< not read
  float m_amplitude = 1; ///< metres
  float m_period = 1;    ///< seconds per full wave

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void OnFrame() override;
  void StartMoving() { isStart = true; }
};
