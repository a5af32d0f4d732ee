#pragma once
// TrailRenderer: leaves a trail of points behind its moving node; points older than `time` seconds
// (game time) fade out. Points are taken in the late phase, after the other late hooks (cameras and
// followers) have moved things.
#include <deque>

#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  ENGINE_COMPONENT(TrailRenderer)
 public:
  static constexpr int ExecutionOrder = 1000;

  float time = 5;                  ///< seconds a point lasts
  float minVertexDistance = 0.1f;  ///< metres the node moves before a new point
  float widthMultiplier = 1;
  bool emitting = true;            ///< adds points while set
  bool autodestruct = false;       ///< destroys the node once the trail has faded and the node stands still

  /// Removes every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// A point, oldest first (world metres).
  Vec3 GetPosition(int index) const;

  /// Adds and ages points at game time `now` (seconds).
  void UpdateTrail(double now);

  void OnEnable() override;
  void OnLateFrame() override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  std::deque<Point> points_;
  double lastMoved_ = 0;
};

}  // namespace engine
