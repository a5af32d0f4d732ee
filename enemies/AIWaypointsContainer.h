#pragma once
// An ordered set of way points placed in a scene: the walking path of a hunted animal (with the points
// at which it stops to eat), its attack run, the walk of the player to a wave's cover spot, and the
// escape and cover points a wave hands to its boss.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

class AIWaypointsContainer : public engine::Component {
  ENGINE_COMPONENT(AIWaypointsContainer)
 public:
  std::vector<engine::Ref<engine::Node>> waypoints;  ///< the points, in walking order
  std::vector<int32_t> eatPointNumbers;              ///< way-point indices (as the path reports them) where an animal eats
};
