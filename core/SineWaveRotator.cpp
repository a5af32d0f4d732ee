#include "core/SineWaveRotator.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Node.h"

// The angle peaks where time / period is pi/2: with period 1 and angle 30, about 30 degrees at
// 1.57 s.
float SineWaveRotator::Swing(float time, float period, float angle) { return std::sin(time / period) * angle; }

void SineWaveRotator::OnFrame() {
  _Time += engine::Time::deltaTime();
  transform().SetLocalRotation(engine::Quat::Euler(0, 0, Swing(_Time, _Period, _Angle)));
}
