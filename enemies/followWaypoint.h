#pragma once
// Follows the points of a way-point container for ever: a 10 s Catmull-Rom lap, restarting at the
// first point, looking a little ahead along the path. (It lives beside the container it reads.)
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class AIWaypointsContainer;

class followWaypoint : public engine::Component {
  ENGINE_COMPONENT(followWaypoint)
 public:
  static constexpr float kLapSeconds = 10;

  engine::Ref<AIWaypointsContainer> wayPoint;
  std::vector<engine::Vec3> waypointList;

  void OnFirstFrame() override;
};
