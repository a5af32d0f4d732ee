#pragma once
// A path tween placed in a scene: drives its node through way points (vehicles, flying gunners).
// See TweenComponent for when it plays; the path starts from where the node stands.
#include <functional>
#include <vector>

#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenPath : public TweenComponent {
  ENGINE_COMPONENT(TweenPath)
 public:
  static void RegisterMethods(MethodTable& m) { TweenComponent::RegisterMethods(m); }

  std::vector<Vec3> wayPoints;       ///< world positions (the parent's space when `local`)
  PathType pathType = PathType::CatmullRom;
  bool closed = false;
  int resolution = 10;
  PathMode pathMode = PathMode::Full3D;
  bool local = false;
  bool orientToPath = true;          ///< faces the way of travel
  float lookAhead = 0.01f;           ///< fraction of the path ahead to face
  /// Run-time listener of the way points reached (index 0 at the start of each loop).
  std::function<void(int)> onWaypointChange;

 protected:
  Tween Build(Node& node) override;
};

}  // namespace engine
