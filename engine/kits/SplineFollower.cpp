/*
 * Advances a fraction of the spline's length each frame and derives the node's place from it, so
 * percent_ alone records progress. OnFrame settles what happens at an end, then places the node
 * and calls the listener last.
 */
#include "engine/kits/SplineFollower.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Node.h"

namespace engine {

void SplineFollower::RegisterMethods(MethodTable& m) {
  m.Add("Stop", &SplineFollower::Stop);
  m.Add("Resume", &SplineFollower::Resume);
  m.Add("Restart", &SplineFollower::Restart);
}

void SplineFollower::SetPercent(float percent) {
  percent_ = Mathf::Clamp01(percent);
  atEnd_ = false;
  Place();
}

void SplineFollower::Restart() {
  direction_ = 1;
  follow = true;
  SetPercent(0);
}

void SplineFollower::OnEnable() { Place(); }

void SplineFollower::Place() {
  const PathCurve& curve = spline.Curve();
  PlaceOnPath(node(), curve, percent_ * curve.length(), applyRotation, direction_ < 0);
}

void SplineFollower::OnFrame() {
  const PathCurve& curve = spline.Curve();
  if (!follow || curve.length() <= 0 || speed == 0) return;
  // Dividing by the length turns metres into a fraction: speed 5 over 0.1 s on a 50 m spline adds
  // 0.01.
  float p = percent_ + static_cast<float>(direction_) * speed * Time::deltaTime() / curve.length();
  std::function<void()> event;
  if (p >= 1 || p <= 0) {
    const bool end = p >= 1;
    if (curve.closed() || wrap == Wrap::Loop) {
      p -= std::floor(p);
      event = end ? onEndReached : onBeginningReached;
    } else if (wrap == Wrap::PingPong) {
      // The overshoot is reflected, so 1.03 becomes 0.97 and -0.03 becomes 0.03; the clamp covers
      // a step longer than the spline.
      p = end ? 2 - p : -p;
      p = Mathf::Clamp01(p);
      direction_ = -direction_;
      event = end ? onEndReached : onBeginningReached;
    } else {
      p = end ? 1.0f : 0.0f;
      // follow stays true at the end, so this branch runs again every frame; atEnd_ keeps the
      // event to one call.
      if (!atEnd_) event = end ? onEndReached : onBeginningReached;
      atEnd_ = true;
    }
  } else {
    atEnd_ = false;
  }
  percent_ = p;
  Place();
  // Called after the new state is stored, so a listener that calls Restart or SetPercent is not
  // overwritten.
  if (event) event();
}

}  // namespace engine
