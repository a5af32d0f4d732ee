#pragma once
// The player's walker between cover spots. This is its first piece: the pose switch the camera zoom
// asks for. The walk along the way points, the turn at the cover spot and the pose blends themselves
// come with the wave levels' walker; until then the switch changes nothing.
#include "engine/Component.h"

class FollowWayPoints : public engine::Component {
  ENGINE_COMPONENT(FollowWayPoints)
 public:
  static void RegisterMethods(engine::MethodTable& m) { m.Add("SetRotation", &FollowWayPoints::SetRotation); }

  /// Cover pose (`isCrouch`, the camera zoomed out) or standing aim pose (zoomed in).
  void SetRotation(bool isCrouch);
};
