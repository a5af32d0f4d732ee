#pragma once
// The host's navigation mesh (Recast to build it, Detour to query it) and the agents that walk it. The
// mesh is baked when a scene has been built, before its components wake (and again on Bake(), for
// what is loaded then), from the solid colliders
// marked as navigation geometry (Collider::navigationStatic, or under a NavStatic node) and the scene's
// OffMeshLinks. A bake of geometry baked before loads the tile kept from then (NavMeshCache) instead
// of building it again. Agents move after the frame's OnFrame hooks, each along its straight path, and keep
// their paths as polygon corridors (Detour's) that follow small moves without a new search.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/navigation/Navigation.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;

namespace engine {

class NavAgent;
class OffMeshLink;

/// How the mesh is built: the one agent size every agent shares. Part of the key baked tiles are kept
/// under (NavMeshCache).
struct NavBuildSettings {
  float agentRadius = 0.5f;   ///< metres kept from walls
  float agentHeight = 2.0f;   ///< metres of headroom needed
  float maxClimb = 0.4f;      ///< highest step, metres
  float maxSlope = 45.0f;     ///< steepest walkable slope, degrees
  float cellSize = 0.25f;     ///< horizontal voxel size, metres (grown for large scenes)
  float cellHeight = 0.1f;    ///< vertical voxel size, metres
  int maxCellsPerSide = 200;  ///< the cell size grows so the grid never exceeds this many cells a side
};

/// One corner of an agent's straight path.
struct NavCorner {
  Vec3 position;        ///< world metres
  uint64_t poly = 0;    ///< polygon entered at this corner
  bool linkStart = false;  ///< an off-mesh link starts here
  int link = -1;        ///< that link's index in the baked link table
};

class NavigationSystem : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  /// The current host's navigation.
  static NavigationSystem& Current();

  void SceneLoaded(Scene& scene) override;
  void AfterFrame() override;

  NavBuildSettings settings;  ///< used by the next bake

  /// Bakes from the loaded scenes; false when there is nothing to walk on or the build fails (logged).
  bool Bake();
  bool hasMesh() const;
  /// Polygons of the mesh (tests and benchmarks).
  int polygonCount() const;
  /// Off-mesh links baked into the mesh.
  int linkCount() const;

  bool SamplePosition(Vec3 position, float maxDistance, NavHit& out) const;
  bool CalculatePath(Vec3 from, Vec3 to, NavPath& out) const;

  // Used by agents.
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  /// Nearest polygon within a box of half size `extents` around `position`; 0 when none.
  uint64_t NearestPoly(Vec3 position, Vec3 extents, Vec3* onMesh) const;
  /// Searches the polygons from `start` (in `startPoly`) to the mesh point nearest `end` and loads them
  /// into `corridor`; false when there is none. `partial` when it stops short of `end`.
  bool Plan(uint64_t startPoly, Vec3 start, Vec3 end, dtPathCorridor& corridor, bool& partial) const;
  /// The straight path through `corridor`, from its position to its target.
  bool Corners(const dtPathCorridor& corridor, std::vector<NavCorner>& corners) const;
  /// Moves along the mesh surface from `from` toward `to`; returns the polygon reached (0 on failure).
  uint64_t MoveAlongSurface(uint64_t poly, Vec3 from, Vec3 to, Vec3& result) const;
  /// A corridor that holds any path Plan finds (null when it cannot be allocated).
  static std::unique_ptr<dtPathCorridor> NewCorridor();
  /// The search and filter agents keep their corridors with (null without a mesh).
  dtNavMeshQuery* query() const;
  const dtQueryFilter* filter() const;
  /// The link behind a baked index.
  NavLinkData LinkData(int index, Vec3 start, Vec3 end) const;
  /// Bumped on every bake, so agents know to find their polygons again.
  uint32_t generation() const { return generation_; }
  /// Full path searches run so far, by agents and path queries (tests and benchmarks).
  uint64_t pathSearches() const;
  /// Meshes this process has built from geometry; a bake of geometry baked before (in this process, or
  /// in an earlier run with the same data folder) loads the kept tile instead (tests and benchmarks).
  static uint64_t MeshesBuilt();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint32_t generation_ = 0;
};

}  // namespace engine
