#pragma once
// A camera that follows a target from an offset in the target's frame and looks at a point beside it,
// both smoothly.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

class OrbitCamera : public engine::Component {
  ENGINE_COMPONENT(OrbitCamera)
 public:
  engine::Ref<engine::Node> target;
  float smoothTime = 0.3f;                        ///< easing of the position and the turn
  engine::Vec3 offset{0, 5, -10};                 ///< from the target, in its frame, metres
  engine::Vec3 pivoitOffset{0.5f, 0, 0};          ///< from the target to the point looked at, world metres
  engine::Vec3 velocity;                          ///< of the position's smoothing, metres per second

  /// Takes its place behind the target, looking at it.
  void OnFirstFrame() override;
  /// Follows after every frame update.
  void OnLateFrame() override;
};
