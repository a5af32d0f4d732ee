/*
 * Adds up frame time and passes it to SineWaveRotator::Swing, so both components share one
 * formula.
 */
#include "core/Rotator.h"

#include "core/SineWaveRotator.h"
#include "engine/Clock.h"
#include "engine/Node.h"

void Rotator::OnFrame() {
  _Time += engine::Time::deltaTime();
  transform().SetLocalRotation(engine::Quat::Euler(0, 0, SineWaveRotator::Swing(_Time, _Period, _Angle)));
}
