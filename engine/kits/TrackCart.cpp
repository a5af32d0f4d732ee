/*
 * Keeps a position in the chosen units, brings it into the track's range, converts it to metres
 * and places the node there. Each frame moves the position first and places the cart from the
 * result.
 */
#include "engine/kits/TrackCart.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Node.h"

namespace engine {

float TrackCart::Standardize(float value) const {
  const PathCurve& curve = track.Curve();
  float max = 0;
  switch (units) {
    case Units::Distance: max = curve.length(); break;
    case Units::Normalized: max = 1; break;
    case Units::WayPoints: max = static_cast<float>(curve.segmentCount()); break;
  }
  // A track without length puts the cart at 0 and keeps fmod from dividing by zero.
  if (max <= 0) return 0;
  if (!curve.closed()) return std::clamp(value, 0.0f, max);
  float v = std::fmod(value, max);
  // fmod keeps the sign of its input: on a closed 100 m track, 130 gives 30, while -20 stays -20
  // and needs max added to become 80.
  return v < 0 ? v + max : v;
}

float TrackCart::DistanceAlong() const {
  const PathCurve& curve = track.Curve();
  float p = Standardize(position);
  switch (units) {
    case Units::Distance: return p;
    case Units::Normalized: return p * curve.length();
    case Units::WayPoints: {
      auto segment = static_cast<size_t>(std::floor(p));
      float from = curve.WayPointDistance(segment);
      // After the last way point the track's full length serves as the segment's end. With way
      // points 1 and 2 at 10 m and 30 m, position 1.25 gives 10 + 20 * 0.25 = 15 m.
      float to = segment + 1 < curve.points().size() ? curve.WayPointDistance(segment + 1) : curve.length();
      return from + (to - from) * (p - static_cast<float>(segment));
    }
  }
  return p;
}

void TrackCart::Place() {
  const PathCurve& curve = track.Curve();
  if (curve.empty()) return;
  const float along = DistanceAlong();
  Vec3 point = curve.PointAtDistance(along);
  Vec3 direction = curve.DirectionAtDistance(along);
  if (const Node* space = trackSpace.Get()) {
    point = space->transform.TransformPoint(point);
    direction = space->transform.TransformDirection(direction);
  }
  node().transform.SetPosition(point);
  if (applyRotation && direction.SqrMagnitude() > 0) node().transform.SetRotation(Quat::LookRotation(direction));
}

void TrackCart::OnEnable() { Place(); }

void TrackCart::OnFrame() {
  // The wrapped or clamped value is written back, so the public position stays in range.
  position = Standardize(position + speed * Time::deltaTime());
  Place();
}

}  // namespace engine
