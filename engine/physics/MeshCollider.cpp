/*
 * Makes two ready-made triangle meshes, a box and a flat grid, each newly allocated with indices
 * that count from zero in its own vertex list.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

std::shared_ptr<TriangleMesh> TriangleMesh::Box(Vec3 size, Vec3 center) {
  auto m = std::make_shared<TriangleMesh>();
  Vec3 h = size * 0.5f;
  // Bits 0, 1 and 2 of i choose +x, +y and +z, so corner 5 is (+x, -y, +z). The face table below
  // depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    m->vertices.push_back(center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  }
  // Two triangles per face, wound clockwise seen from outside (the left-handed world's front faces).
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    m->indices.insert(m->indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  }
  return m;
}

std::shared_ptr<TriangleMesh> TriangleMesh::Grid(Vec2 size, int cells) {
  auto m = std::make_shared<TriangleMesh>();
  int n = cells < 1 ? 1 : cells;
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      m->vertices.push_back({(static_cast<float>(x) / static_cast<float>(n) - 0.5f) * size.x, 0,
                             (static_cast<float>(z) / static_cast<float>(n) - 0.5f) * size.y});
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // With n = 2 a row holds 3 vertices, so cell x = 1, z = 1 has corners 4, 5, 7 and 8.
      int a = z * (n + 1) + x, b = a + 1, c = a + (n + 1), d = c + 1;
      m->indices.insert(m->indices.end(), {a, c, d, a, d, b});
    }
  }
  return m;
}

}  // namespace engine
