#pragma once
// Builds a navigation mesh: gathers the triangles of the static geometry and the off-mesh links of the
// loaded scenes, voxelises them with Recast and packs the result as one Detour tile.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class dtNavMesh;

namespace engine {

class Engine;
class Node;
class OffMeshLink;
struct NavBuildSettings;

/// A link as baked: its ends in world space and the node that owns it.
struct BakedLink {
  Vec3 start, end;
  bool bidirectional = true;
  Ref<Node> owner;
};

/// World-space triangles to build from, plus the links.
struct NavGeometry {
  std::vector<float> vertices;  ///< x, y, z per vertex
  std::vector<int> triangles;   ///< three vertex indices each; cross(b - a, c - a) points out of the solid
  std::vector<BakedLink> links;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
  size_t triangleCount() const { return triangles.size() / 3; }
  /// The marked colliders and the links of every loaded scene.
  static NavGeometry FromScenes(Engine& engine);
};

/// Builds the mesh as Detour's tile data, before a mesh loads it; empty (with a logged reason) when the
/// build fails or there is nothing walkable.
std::vector<uint8_t> BuildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings);
/// A hash of everything BuildNavMeshData reads: the triangles, the links' ends and directions, the
/// settings and the build's own constants. Equal keys bake equal tiles.
uint64_t NavBakeKey(const NavGeometry& geometry, const NavBuildSettings& settings);
/// A mesh over its own copy of `tile`; nullptr (logged) when Detour refuses it. `tile` must be data
/// BuildNavMeshData made, or have passed NavMeshCache::IsSoundTile.
dtNavMesh* LoadNavMesh(std::span<const uint8_t> tile);

}  // namespace engine
