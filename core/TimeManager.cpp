/*
 * Drops the time scale at once, then raises it a little each frame until it reaches 1, scaling the
 * fixed step along with it.
 */
#include "core/TimeManager.h"

#include <algorithm>

#include "engine/Clock.h"

void TimeManager::RegisterMethods(engine::MethodTable& m) { m.Add("DoSlowmotion", &TimeManager::DoSlowmotion); }

void TimeManager::OnCreate() { instance = this; }

void TimeManager::DoSlowmotion() {
  engine::Time::SetTimeScale(slowdownFactor);
  engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * kFixedStep);
  // Read back from the engine, so that OnFrame compares with the value really held.
  lastScale_ = engine::Time::timeScale();
  recovering_ = true;
}

void TimeManager::Finish() {
  recovering_ = false;
  engine::Time::SetFixedDeltaTime(kFixedStep);
}

void TimeManager::OnFrame() {
  if (!recovering_) return;
  if (engine::Time::timeScale() != lastScale_) {
    Finish();  // another step set the time scale: it stands
    return;
  }
  // Unscaled time keeps the slowed clock from slowing the recovery: with the defaults a real
  // second adds 0.5, so 0.05 reaches 1 after 1.9 s.
  const float scale = std::clamp(lastScale_ + (1.0f / slowdownLength) * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  engine::Time::SetTimeScale(scale);
  lastScale_ = engine::Time::timeScale();
  if (scale >= 1) {
    Finish();
  } else {
    engine::Time::SetFixedDeltaTime(scale * kFixedStep);
  }
}
