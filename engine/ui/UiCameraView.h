#pragma once
// The little the interface needs from a camera, so it does not depend on the renderer: the main
// camera fills these in (a lambda pair is enough in tests).
#include <functional>

#include "engine/Math.h"

namespace engine {

struct UiCameraView {
  /// World point -> screen pixels (x, y from the bottom left) and z, the depth in front of the camera
  /// in metres (negative behind it).
  std::function<Vec3(const Vec3& world)> worldToScreen;
  /// Screen pixels -> a world ray (origin, unit direction).
  std::function<void(const Vec2& screen, Vec3& origin, Vec3& direction)> screenPointToRay;
};

}  // namespace engine
