/*
 * Turns each frame's real seconds into scaled game seconds, and lets game code read them through
 * static calls on the current host's clock. BeginFrame does the advancing and leaves the
 * fixed-step fields alone. Totals are kept as doubles and narrowed to float when read, so rounding
 * does not build up in them.
 */
#include "engine/Clock.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void Clock::BeginFrame(double realDelta) {
  unscaledDeltaTime = realDelta;
  unscaledTime += realDelta;
  // The cap applies before scaling: with the default cap of 1/3, a 1 s frame at scale 2 gives
  // about 0.67 game seconds.
  frameDeltaTime = std::min(realDelta, maximumDeltaTime) * timeScale;
  deltaTime = frameDeltaTime;
  time += deltaTime;
  // frameCount still holds the old count here, so the first frame seeds the average instead of
  // blending with 0.
  smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime * 0.8 + deltaTime * 0.2;
  ++frameCount;
}

DateTime Clock::Now() const {
  if (!pinnedDate_) return DateTime::WallClockNow();
  return *pinnedDate_ + TimeSpan::FromSeconds(unscaledTime - pinnedAt_);
}

void Clock::PinDate(DateTime date) {
  pinnedDate_ = date;
  pinnedAt_ = unscaledTime;
}

namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::time() { return static_cast<float>(C().time); }
float Time::deltaTime() { return static_cast<float>(C().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float Time::smoothDeltaTime() { return static_cast<float>(C().smoothDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::timeScale() { return static_cast<float>(C().timeScale); }
void Time::SetTimeScale(float scale) { C().timeScale = std::clamp(scale, 0.0f, 100.0f); }
int64_t Time::frameCount() { return C().frameCount; }

DateTime Time::Now() {
  const Engine* host = Engine::TryCurrent();
  return host ? host->clock().Now() : DateTime::WallClockNow();
}

}  // namespace engine
