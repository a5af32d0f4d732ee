/*
 * Turns scene colliders and off-mesh links into a packed Detour tile, and such a tile into a mesh
 * that can be queried. FromScenes walks the nodes and collects triangles and links;
 * BuildNavMeshData passes them through Recast's stages, from voxels to regions, contours and
 * polygons, and returns the tile as bytes; LoadNavMesh gives Detour a copy of those bytes.
 * NavBakeKey hashes the same geometry and settings, so equal input gives an equal key. Key and
 * build both take their grid from NavBuildConfig and so agree on it.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/MeshCollider.h"

namespace engine {
namespace {

// Adds a triangle of a solid, wound so that its normal points away from the solid's centre.
void AddOutward(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 centre) {
  Vec3 n = Vec3::Cross(b - a, c - a);
  // Recast judges slope by the upward part of the normal, so a floor wound the wrong way would not
  // count as walkable. The test compares the normal with the direction from the centre to the
  // triangle's middle, which holds for convex solids around that centre.
  if (Vec3::Dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(b, c);
  g.AddTriangle(a, b, c);
}

void AddBox(NavGeometry& g, Vec3 centre, Quat rotation, Vec3 half) {
  // The low three bits of the index pick the sign on x, y and z: corner 5 (binary 101) is +x, -y,
  // +z.
  auto corner = [&](int i) {
    return centre + rotation * Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
  };
  // Each row goes around the rim of one face, so corners 0-1-2 and 0-2-3 of the row split it into
  // two triangles. The direction of the walk doesn't matter, as AddOutward settles the winding.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    AddOutward(g, corner(f[0]), corner(f[1]), corner(f[2]), centre);
    AddOutward(g, corner(f[0]), corner(f[2]), corner(f[3]), centre);
  }
}

void AddSphere(NavGeometry& g, Vec3 centre, float r) {
  const int rings = 6, segments = 8;
  auto at = [&](int ring, int seg) {
    // Rings run from the bottom pole to the top in steps of 30 degrees, segments around in steps
    // of 45.
    float lat = PI * static_cast<float>(ring) / rings - PI / 2;
    float lon = 2 * PI * static_cast<float>(seg) / segments;
    return centre + Vec3{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)} * r;
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // At the poles a ring shrinks to a point: a and d coincide in the lowest band, b and c in
      // the highest. The triangle that would have no area is left out there, which leaves 80 for
      // the whole sphere.
      if (i > 0) AddOutward(g, a, b, d, centre);
      if (i < rings - 1) AddOutward(g, b, c, d, centre);
    }
  }
}

void AddShape(NavGeometry& g, const detail::WorldShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: AddBox(g, s.position, s.rotation, s.halfExtents); break;
    case ColliderShape::Kind::Sphere: AddSphere(g, s.position, s.radius); break;
    case ColliderShape::Kind::Capsule: {
      // The box around the capsule: close enough for an obstacle the agents walk around.
      Vec3 half = Vec3::One() * s.radius;
      // The long axis gets the straight part plus the round cap: radius 0.5 and halfSegment 0.5
      // along y give half extents of 0.5, 1, 0.5.
      half[s.axis] = s.halfSegment + s.radius;
      AddBox(g, s.position, s.rotation, half);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.mesh) break;
      const auto& idx = s.mesh->indices;
      int n = static_cast<int>(s.mesh->vertices.size());
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle with an index outside the vertex list is skipped and the rest of the mesh is
        // still used; the loop bound likewise drops an incomplete last triple.
        if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n) continue;
        Vec3 a = s.MeshVertex(idx[i]), b = s.MeshVertex(idx[i + 1]), c = s.MeshVertex(idx[i + 2]);
        // A mesh has no inside: surfaces count from above whichever way they were wound.
        if (Vec3::Cross(b - a, c - a).y < 0) std::swap(b, c);
        g.AddTriangle(a, b, c);
      }
      break;
    }
  }
}

// Walks the tree depth first. An inactive node cuts off everything below it, and a NavStatic mark
// carries down to all descendants reached.
void Visit(NavGeometry& g, Node& node, bool underStatic) {
  if (!node.activeSelf()) return;
  bool marked = underStatic || node.GetComponent<NavStatic>() != nullptr;
  std::vector<Collider*> colliders;
  node.GetComponents(colliders);
  for (Collider* c : colliders) {
    // These colliders stay out even under a NavStatic node.
    if (c->isTrigger() || !c->enabled() || dynamic_cast<CapsuleMover*>(c)) continue;
    // Outside a marked branch a collider can still join through its own navigationStatic flag.
    // Links, gathered below, need no mark at all.
    if (marked || c->navigationStatic) AddShape(g, detail::ComputeWorldShape(*c));
  }
  std::vector<OffMeshLink*> links;
  node.GetComponents(links);
  for (OffMeshLink* l : links) {
    if (l->enabled()) g.links.push_back({l->StartPosition(), l->EndPosition(), l->bidirectional, &node});
  }
  for (size_t i = 0; i < node.childCount(); ++i) Visit(g, *node.child(i), marked);
}

// Recast's build steps report through a context; ours sends errors to the log.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  // Only errors get through; Recast's progress messages and warnings are dropped.
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) Log::Error("Navigation bake: ", msg);
  }
};

// The free function is part of the type, so each handle calls the matching Recast function. This
// is what lets the build return early at any stage without leaking the earlier ones.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
  // vertices holds three floats per point, so 18 floats mean the next index is 6. Triangles share
  // no vertices; each one appends its own three.
  int base = static_cast<int>(vertices.size() / 3);
  for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

NavGeometry NavGeometry::FromScenes(Engine& engine) {
  NavGeometry g;
  for (Scene* s : engine.LoadedScenes()) {
    for (size_t i = 0; i < s->rootCount(); ++i) Visit(g, *s->root(i), false);
  }
  return g;
}

namespace {

// The voxel grid and build limits for the geometry: its bounds, cells grown for large scenes.
rcConfig NavBuildConfig(const NavGeometry& geometry, const NavBuildSettings& settings) {
  rcConfig cfg{};
  // Without vertices there are no bounds to measure. The zeroed configuration is still a steady
  // value for NavBakeKey to hash.
  if (geometry.vertices.empty()) return cfg;
  rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), cfg.bmin, cfg.bmax);
  float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  // The cell grows once the longer side would need more than maxCellsPerSide cells: 600 m with a
  // limit of 1000 gives 0.6 m cells even if 0.2 was asked for. The floor of 16 also keeps the
  // divisor above zero.
  cfg.cs = std::max(settings.cellSize, extent / static_cast<float>(std::max(settings.maxCellsPerSide, 16)));
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // Rounding goes against the agent: height and radius up, climb down. With 0.3 m cell height, a 2
  // m agent needs 7 cells of headroom and a 0.4 m climb allows just 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are in cells: keep them as areas (islands under 4 m² dropped, regions under 25 m²
  // merged), or coarser cells would drop a small roof that finer cells keep.
  cfg.minRegionArea = static_cast<int>(std::lround((2.0f / cfg.cs) * (2.0f / cfg.cs)));
  cfg.mergeRegionArea = static_cast<int>(std::lround((5.0f / cfg.cs) * (5.0f / cfg.cs)));
  // Six is also the most vertices Detour accepts per polygon; with more, packing the tile would
  // fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  // Needs the final bounds and cell size, so it comes after both.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Steps of the build that are not in its configuration: change it whenever the build would bake other
// tiles from the same geometry (a filter step, the links' radius, the polygon flags), so that tiles
// kept from an earlier build are not used.
constexpr uint32_t kBuildRecipe = 1;

}  // namespace

uint64_t NavBakeKey(const NavGeometry& geometry, const NavBuildSettings& settings) {
  static_assert(sizeof(NavBuildSettings) == 7 * 4, "a new bake setting goes into the key");
  ByteHash h;
  h.AddValue(kBuildRecipe);
  h.AddValue(DT_NAVMESH_VERSION);
  const rcConfig cfg = NavBuildConfig(geometry, settings);
  h.AddValue(cfg);
  // The raw settings are hashed besides the configuration because rounding hides differences:
  // heights of 1.9 and 2.0 at 0.3 m cells both become 7, yet the tile stores the unrounded height,
  // radius and climb.
  for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope, settings.cellSize,
                  settings.cellHeight}) {
    h.AddValue(f);
  }
  h.AddValue(settings.maxCellsPerSide);
  // Each count goes in ahead of its data, which marks where one list ends and the next begins.
  h.AddValue(geometry.vertices.size());
  h.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  h.AddValue(geometry.triangles.size());
  h.Add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  h.AddValue(geometry.links.size());
  for (const BakedLink& l : geometry.links) {
    // Links are hashed field by field, leaving out the node pointer, which can differ between runs
    // for the same scene.
    for (float f : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z}) h.AddValue(f);
    h.AddValue(static_cast<uint8_t>(l.bidirectional));
  }
  return h.value();
}

// Returns an empty vector when there is nothing to bake or a stage fails. Each stage reads the
// result of the one before, so their order is fixed.
std::vector<uint8_t> BuildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings) {
  if (geometry.triangles.empty()) return {};
  BuildContext ctx;
  const float* verts = geometry.vertices.data();
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  const int ntris = static_cast<int>(geometry.triangleCount());
  const rcConfig cfg = NavBuildConfig(geometry, settings);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return {};
  }
  // Zero is Recast's unwalkable area, and the next call changes only the triangles that are flat
  // enough. Steep ones are still rasterized, so they stand as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.triangles.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    return {};
  }
  // This filter makes low obstacles such as kerbs walkable, so it runs before the two that take
  // walkability away; run last, it could bring back spans they had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
  // The compact field holds what the later stages read, so the voxel spans can be released before
  // more memory is taken.
  solid.reset();
  // Shrinks the walkable area by the agent's radius, so that a path, which is followed as a point,
  // keeps the body clear of walls and edges.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // The region step grows its regions from these distances and needs them computed first.
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return {};
  }
  // Geometry with no walkable polygon gives an empty result and no error in the log.
  if (pmesh->npolys == 0) return {};
  // Polygons store vertex indices in 16 bits and 0xffff marks an unused corner, so the count must
  // stay below it.
  if (pmesh->nverts >= 0xffff) {
    Log::Error("Navigation bake: the scene is too large for one mesh tile (", pmesh->nverts, " vertices)");
    return {};
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    // Detour's query filter rejects a polygon whose flags share no bit with its include mask, so a
    // polygon left at 0 could never be walked.
    pmesh->flags[i] = 1;
  }

  // Detour takes links as parallel arrays, one entry per link and six floats for its two ends.
  // Links get the same area and flag as the ground, so a filter treats both alike.
  std::vector<float> linkVerts, linkRadii;
  std::vector<unsigned char> linkDirs, linkAreas;
  std::vector<unsigned short> linkFlags;
  std::vector<unsigned int> linkIds;
  for (size_t i = 0; i < geometry.links.size(); ++i) {
    const BakedLink& l = geometry.links[i];
    linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    linkRadii.push_back(settings.agentRadius);
    linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    linkAreas.push_back(0);
    linkFlags.push_back(1);
    // The id is the link's position in geometry.links, so a connection in the mesh can be traced
    // back to its entry as long as that list keeps its order.
    linkIds.push_back(static_cast<unsigned int>(i));
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.offMeshConVerts = linkVerts.data();
  params.offMeshConRad = linkRadii.data();
  params.offMeshConDir = linkDirs.data();
  params.offMeshConAreas = linkAreas.data();
  params.offMeshConFlags = linkFlags.data();
  params.offMeshConUserID = linkIds.data();
  params.offMeshConCount = static_cast<int>(geometry.links.size());
  // These three are in world units, unlike the cell counts in cfg that the Recast stages use.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("Navigation bake: the mesh data could not be packed");
    return {};
  }
  // Detour allocated the block, so it is copied into the vector and given back through dtFree, not
  // delete.
  std::vector<uint8_t> bytes(data, data + size);
  dtFree(data);
  return bytes;
}

dtNavMesh* LoadNavMesh(std::span<const uint8_t> tile) {
  // Detour takes sizes as int, so a tile beyond that range is turned away before the casts below.
  if (tile.empty() || tile.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  // Detour writes its links into the tile it is given and frees it with the mesh: it gets its own copy.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, tile.data(), tile.size());
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the copy over to the mesh once init succeeds. The caller then owns the
  // returned mesh and releases both with dtFreeNavMesh.
  if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);  // a refused tile stays the caller's
    dtFreeNavMesh(mesh);
    Log::Error("Navigation bake: the mesh could not be set up");
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
