#pragma once
// World-space geometry of a collider: its shape placed by its node's transform and scaled by the
// node's scale. The physics world builds its shapes from it, and the plain-maths queries (closest
// point, inside test, bounds) answer from it without the physics library.
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace detail {

/// Exactly the same numbers (no tolerance: any change, however small, counts).
inline bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// A node's world position, rotation and scale, as its transform holds them.
struct NodePose {
  Vec3 position;        ///< world metres
  Quat rotation;        ///< world rotation
  Vec3 scale{1, 1, 1};  ///< lossy world scale

  static NodePose Of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
  /// Exactly the same numbers.
  bool SameAs(const NodePose& o) const {
    return Same(position, o.position) && Same(rotation, o.rotation) && Same(scale, o.scale);
  }
};

struct WorldShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 position;                      ///< shape centre (meshes: the node's origin), world metres
  Quat rotation;                      ///< world rotation of the shape's axes
  Vec3 halfExtents;                   ///< box, metres
  float radius = 0;                   ///< sphere and capsule, metres
  float halfSegment = 0;              ///< capsule: half the distance between its cap centres, metres
  int axis = 1;                       ///< capsule axis in the shape's own axes
  Vec3 scale{1, 1, 1};                ///< meshes: the node's scale applied to the vertices
  const TriangleMesh* mesh = nullptr;
  bool convex = false;

  /// Exactly the same size and form (pose aside): the built shape can be kept.
  bool SameForm(const WorldShape& other) const;
  /// Exactly the same pose.
  bool SamePose(const WorldShape& other) const { return Same(position, other.position) && Same(rotation, other.rotation); }
  /// The capsule's axis as a world direction.
  Vec3 AxisDirection() const;
  /// A mesh vertex in world space.
  Vec3 MeshVertex(int index) const;
};

WorldShape ComputeWorldShape(const ColliderShape& shape, const NodePose& pose);
WorldShape ComputeWorldShape(const ColliderShape& shape, const Transform& transform);
WorldShape ComputeWorldShape(const Collider& collider);
/// Point of the shape nearest to p (p itself when inside a solid).
Vec3 ClosestPoint(const WorldShape& shape, Vec3 p);
/// True when p is strictly inside a solid shape (never for meshes).
bool Contains(const WorldShape& shape, Vec3 p);
Bounds BoundsOf(const WorldShape& shape);
/// Point of triangle abc nearest to p.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

}  // namespace detail
}  // namespace engine
