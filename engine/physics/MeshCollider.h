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
  /// The triangles, shared between copies.
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const TriangleMesh> triangles) { WriteSetting(mesh_, triangles); }
  /// Use the convex hull (solid, can move with a body).
  bool convex() const { return convex_; }
  void SetConvex(bool hull) { WriteSetting(convex_, hull); }

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    s.convex = convex_;
    return s;
  }

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
