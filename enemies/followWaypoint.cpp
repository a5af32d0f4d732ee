/*
 * Copies the container's way-point positions once, on the first frame, and starts an endless tween
 * along them. Points moved afterwards do not change the path.
 */
#include "enemies/followWaypoint.h"

#include "enemies/AIWaypointsContainer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/Tween.h"

void followWaypoint::OnFirstFrame() {
  AIWaypointsContainer* container = wayPoint.Get();
  if (!container) {
    engine::Log::Error("followWaypoint: no way-point container set on ", node().name);
    return;
  }
  waypointList.clear();
  for (const auto& point : container->waypoints) {
    if (engine::Node* p = point.Get()) waypointList.push_back(p->transform.position());
  }
  // front() below needs at least one point; with none the node stays where it is.
  if (waypointList.empty()) return;
  transform().SetPosition(waypointList.front());
  engine::PathOptions path;
  path.type = engine::PathType::CatmullRom;
  path.mode = engine::PathMode::Full3D;
  path.resolution = 10;
  path.lookAhead = 0.01f;
  path.closed = false;
  // Linear easing keeps the pace even, without slowing down at each restart of the lap.
  engine::Tween::Path(&node(), waypointList, kLapSeconds, path)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetEase(engine::Ease::Linear);
}
