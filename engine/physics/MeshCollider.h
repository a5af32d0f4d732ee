#pragma once
// A triangle-mesh collider. Non-convex meshes are surfaces (two-sided, no inside) and never move a rigid
// body: on a body they follow its node like kinematic geometry. Convex ones use the mesh's convex hull
// and are solid parts of their body.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Triangles for mesh colliders and navigation: vertices in the node's local space, three indices each.
struct TriangleMesh {
  std::vector<Vec3> vertices;  ///< local metres
  std::vector<int> indices;    ///< three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  /// An axis-aligned box of `size` edges around `center` (12 triangles, outward faces).
  static std::shared_ptr<TriangleMesh> Box(Vec3 size, Vec3 center = {});
  /// A flat grid in the XZ plane at height 0, `size` wide, split into cells x cells squares.
  static std::shared_ptr<TriangleMesh> Grid(Vec2 size, int cells);
};

class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<const TriangleMesh> mesh;  ///< shared between copies
  bool convex = false;                       ///< use the convex hull (solid, can move with a body)

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh;
    s.convex = convex;
    return s;
  }
};

}  // namespace engine
