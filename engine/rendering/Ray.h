#pragma once
// A half-line in world space: what a camera casts through a screen point.
#include "engine/Math.h"

namespace engine {

struct Ray {
  Vec3 origin;     ///< world metres
  Vec3 direction;  ///< unit length

  Ray() = default;
  /// The direction is normalised.
  Ray(Vec3 from, Vec3 towards) : origin(from), direction(towards.Normalized()) {}
  /// The point `distance` metres along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
