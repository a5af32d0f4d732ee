/*
 * Measures a path once, in the constructor, into a table of samples sorted by distance, then
 * answers lookups from it. PointAtDistance wraps or clamps the distance, finds the two samples
 * around it and interpolates the curve parameter between them before calling Evaluate. Nothing is
 * measured again later, so a changed path needs a new PathCurve.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// closed_ reads points_, which works because points_ is declared first and so is already filled. A
// single point never counts as closed.
PathCurve::PathCurve(std::vector<Vec3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed && points_.size() > 1) {
  if (points_.empty()) return;
  if (points_.size() >= 2) {
    // Mirrors the neighbour across the end point: ends at x 0 and 10 on a two-point path get
    // controls at -10 and 20.
    before_ = points_[0] * 2.0f - points_[1];
    after_ = points_.back() * 2.0f - points_[points_.size() - 2];
  }
  const int steps = type_ == PathType::Linear ? 1 : std::max(1, resolution);
  const int segments = static_cast<int>(segmentCount());
  samples_.push_back({0, 0, 0});
  wayPointDistance_.assign(points_.size(), 0);
  float total = 0;
  for (int s = 0; s < segments; ++s) {
    Vec3 previous = Evaluate(s, 0);
    for (int k = 1; k <= steps; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(steps);
      Vec3 p = Evaluate(s, t);
      total += Vec3::Distance(previous, p);
      samples_.push_back({total, s, t});
      previous = p;
    }
    // The closing segment of a closed path ends at way point 0, which keeps its distance of 0.
    if (static_cast<size_t>(s + 1) < points_.size()) wayPointDistance_[static_cast<size_t>(s + 1)] = total;
  }
  length_ = total;
}

size_t PathCurve::segmentCount() const {
  if (points_.size() < 2) return 0;
  return closed_ ? points_.size() : points_.size() - 1;
}

const Vec3& PathCurve::Control(int index) const {
  const int n = static_cast<int>(points_.size());
  // The second remainder handles negative indexes: -1 with 4 points gives -1 + 4 = 3, the last
  // point.
  if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
  if (index < 0) return before_;
  if (index >= n) return after_;
  return points_[static_cast<size_t>(index)];
}

Vec3 PathCurve::Evaluate(int segment, float t) const {
  const Vec3& p1 = Control(segment);
  const Vec3& p2 = Control(segment + 1);
  // The ends of a segment are the way points themselves, exactly.
  if (t <= 0) return p1;
  if (t >= 1) return p2;
  if (type_ == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, t);
  const Vec3& p0 = Control(segment - 1);
  const Vec3& p3 = Control(segment + 2);
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3);
}

float PathCurve::Wrap(float distance) const {
  if (length_ <= 0) return 0;
  if (!closed_) return std::clamp(distance, 0.0f, length_);
  if (distance >= 0 && distance <= length_) return distance;
  float d = std::fmod(distance, length_);
  return d < 0 ? d + length_ : d;
}

Vec3 PathCurve::PointAtDistance(float distance) const {
  if (points_.empty()) return {};
  if (samples_.size() < 2 || length_ <= 0) return points_[0];
  float d = Wrap(distance);
  if (d >= length_) return closed_ ? points_[0] : points_.back();
  // Here d is at least 0 and below the last sample's distance, so the search finds neither the
  // first sample nor the end, and it - 1 is valid.
  auto it = std::upper_bound(samples_.begin(), samples_.end(), d,
                             [](float v, const Sample& s) { return v < s.distance; });
  const Sample& hi = *it;
  const Sample& lo = *(it - 1);
  float span = hi.distance - lo.distance;
  float f = span > 0 ? (d - lo.distance) / span : 0;
  // A sample that closes the previous segment has t 1, which means t 0 in this one. On two
  // straight 10 metre segments, distance 15 lies between samples at 10 and 20 and evaluates
  // segment 1 at 0.5.
  float loT = lo.segment == hi.segment ? lo.t : 0;
  return Evaluate(hi.segment, loT + (hi.t - loT) * f);
}

Vec3 PathCurve::DirectionAtDistance(float distance) const {
  if (length_ <= 0) return {};
  constexpr float step = 0.01f;
  float d = closed_ ? distance : std::clamp(distance, step, length_ - step);
  Vec3 dir = PointAtDistance(d + step) - PointAtDistance(d - step);
  if (!closed_ && length_ < 2 * step) dir = PointAtDistance(length_) - PointAtDistance(0);
  return dir.Normalized();
}

float PathCurve::WayPointDistance(size_t index) const {
  return index < wayPointDistance_.size() ? wayPointDistance_[index] : 0;
}

float PathCurve::WayPointPercent(size_t index) const {
  return length_ > 0 ? WayPointDistance(index) / length_ : 0;
}

}  // namespace engine
