#pragma once
// A path through way points, straight or Catmull-Rom, open or closed, walked at constant speed:
// positions are looked up by distance along the path (metres) or by its fraction of the length.
// Path tweens, the spline follower and the track cart share it.
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class PathCurve {
 public:
  PathCurve() = default;
  /// `resolution`: samples per segment used to measure a curved segment (at least 1; unused when straight).
  PathCurve(std::vector<Vec3> points, PathType type, bool closed, int resolution = 10);

  const std::vector<Vec3>& points() const { return points_; }
  PathType type() const { return type_; }
  bool closed() const { return closed_; }
  bool empty() const { return points_.empty(); }
  /// Total length in metres (a closed path includes the way back to its first point).
  float length() const { return length_; }
  /// Segments: points - 1 when open, points when closed.
  size_t segmentCount() const;

  /// Position at `distance` metres from the start; clamped when open, wrapped when closed.
  Vec3 PointAtDistance(float distance) const;
  /// Position at a fraction (0..1) of the length; same clamping or wrapping.
  Vec3 PointAt(float percent) const { return PointAtDistance(percent * length_); }
  /// Unit direction of travel at `distance` (zero on a path without length).
  Vec3 DirectionAtDistance(float distance) const;
  /// Distance in metres from the start to way point `index` (0 for an index out of range).
  float WayPointDistance(size_t index) const;
  /// Fraction of the length at which way point `index` lies.
  float WayPointPercent(size_t index) const;

 private:
  struct Sample {
    float distance;  // from the start of the path
    int segment;
    float t;         // curve parameter within the segment
  };
  Vec3 Evaluate(int segment, float t) const;
  const Vec3& Control(int index) const;
  float Wrap(float distance) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  bool closed_ = false;
  std::vector<Sample> samples_;
  std::vector<float> wayPointDistance_;
  float length_ = 0;
  // Extrapolated end controls of an open Catmull-Rom path (so its ends keep their direction).
  Vec3 before_, after_;
};

}  // namespace engine
