#include "core/SinWaveMover.h"

#include <cmath>
#include <numbers>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Random.h"

void SinWaveMover::RegisterMethods(engine::MethodTable& m) { m.Add("StartMoving", &SinWaveMover::StartMoving); }

void SinWaveMover::OnFirstFrame() {
  m_centerPosition = transform().position();
  CallLater("StartMoving", static_cast<float>(engine::Random::Int(1, 5)) * 0.75f);
}

void SinWaveMover::OnFrame() {
  if (!isStart) return;
  m_degrees = std::fmod(m_degrees + engine::Time::deltaTime() * 360.0f / m_period, 360.0f);
  // The phase is in degrees: the sine takes it in radians, so the wave is smooth where it wraps.
  const float radians = m_degrees * std::numbers::pi_v<float> / 180.0f;
  transform().SetPosition(m_centerPosition + engine::Vec3{0, m_amplitude * std::sin(radians), 0});
}
