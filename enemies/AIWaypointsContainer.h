#pragma once
// An ordered set of way points placed in a scene: the walk of the player to a wave's cover spot, and
// the escape and cover points a wave hands to its boss. Only the point list is here so far; the
// animals' eat points come with the hunted animals.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

class AIWaypointsContainer : public engine::Component {
  ENGINE_COMPONENT(AIWaypointsContainer)
 public:
  std::vector<engine::Ref<engine::Node>> waypoints;  ///< the points, in walking order
};
