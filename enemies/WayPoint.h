#pragma once
// A level designer's set of way points with its editor drawing settings; the game does not read it
// (animals follow an AIWaypointsContainer).
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Node.h"

class WayPoint : public engine::Component {
  ENGINE_COMPONENT(WayPoint)
 public:
  std::vector<int32_t> eatPointNumbers;              ///< way-point indices where an animal would eat
  std::vector<engine::Ref<engine::Node>> waypoints;  ///< the points, in order
  engine::Color GizmoColor = engine::Color::White();  ///< editor colour of spheres and lines
  float SphereSize = 0.5f;                           ///< editor sphere radius, metres
  int32_t FontSize = 12;                             ///< editor label size
  bool WayPointTaken = false;                        ///< editor bookkeeping
};
