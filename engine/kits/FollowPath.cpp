#include "engine/kits/FollowPath.h"

#include "engine/Node.h"

namespace engine {

const PathCurve& FollowPath::Curve() const {
  // Scenes and game code set the fields directly, so a change is found by comparing (a few points).
  bool same = built_ && builtResolution_ == resolution && curve_.type() == type &&
              curve_.closed() == (closed && points.size() > 1) && curve_.points() == points;
  if (!same) {
    curve_ = PathCurve(points, type, closed, resolution);
    built_ = true;
    builtResolution_ = resolution;
  }
  return curve_;
}

void PlaceOnPath(Node& node, const PathCurve& curve, float distance, bool rotate, bool backwards) {
  if (curve.empty()) return;
  node.transform.SetPosition(curve.PointAtDistance(distance));
  if (!rotate) return;
  Vec3 dir = curve.DirectionAtDistance(distance);
  if (backwards) dir = -dir;
  if (dir.SqrMagnitude() > 0) node.transform.SetRotation(Quat::LookRotation(dir));
}

}  // namespace engine
