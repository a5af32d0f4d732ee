#pragma once
// World-space geometry of a collider: its shape placed by its node's transform and scaled by the
// node's scale. The physics world builds its shapes from it, and the plain-maths queries (closest
// point, inside test, bounds) answer from it without the physics library.
#include <span>
#include <utility>

#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class Transform;

namespace detail {

/// Exactly the same numbers (no tolerance: any change, however small, counts).
inline bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// A node's world position, rotation and scale, composed from its parent chain in one pass (the same
/// arithmetic as Transform's own world reads, so the results are bit for bit the same).
struct NodePose {
  Vec3 position;        ///< world metres
  Quat rotation;        ///< world rotation
  Vec3 scale{1, 1, 1};  ///< lossy world scale

  /// A node's pose and the node it belongs to.
  using Known = std::pair<const Transform*, NodePose>;

  /// The pose of `transform`; a node on its parent chain that is listed in `known` (null entries
  /// allowed) is taken as listed instead of being composed from the root.
  static NodePose Of(const Transform& transform, std::span<const Known> known = {});
  /// As above, and lists in `above` the first nodes above `transform` that it read (nullptr after the
  /// last), so a later walk can fetch them early.
  static NodePose Of(const Transform& transform, std::span<const Known> known, std::span<const Transform*> above);
  /// The pose of a direct child with the given local values.
  NodePose Child(const Transform& child) const;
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
