#pragma once
// Keeps its node behind and above a target, catching up with its height and heading smoothly, and
// looking at it (chase cameras, drones after the player). Runs after everything has moved.
#include "engine/Component.h"

namespace engine {

class SmoothFollow : public Component {
  ENGINE_COMPONENT(SmoothFollow)
 public:
  Ref<Node> target;            ///< followed node; nothing happens without one
  float distance = 10;         ///< metres behind the target, on the ground plane
  float height = 5;            ///< metres above the target
  float heightDamping = 2;     ///< how fast the height catches up, per second
  float rotationDamping = 3;   ///< how fast the heading catches up, per second

  void OnLateFrame() override;
};

}  // namespace engine
