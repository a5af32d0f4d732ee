#pragma once
// The path a follower kit moves along: its points and shape as scenes set them, and the measured curve,
// rebuilt whenever the points or shape change.
#include <vector>

#include "engine/tween/PathCurve.h"

namespace engine {

class Node;

class FollowPath {
 public:
  std::vector<Vec3> points;  ///< world positions, metres
  PathType type = PathType::CatmullRom;
  bool closed = false;
  int resolution = 10;       ///< samples per curved segment

  /// The measured curve of the current points.
  const PathCurve& Curve() const;

 private:
  mutable PathCurve curve_;
  mutable bool built_ = false;
  mutable int builtResolution_ = 0;
};

/// Places `node` at `distance` metres along `curve`, facing along it (against it when `backwards`)
/// when `rotate`.
void PlaceOnPath(Node& node, const PathCurve& curve, float distance, bool rotate, bool backwards = false);

}  // namespace engine
