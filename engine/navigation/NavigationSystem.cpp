/*
 * Owns the navigation mesh of one engine and answers path questions on it. A scene load triggers a
 * bake, which gathers geometry, hashes it into a key, takes the tile from the cache or builds it,
 * and sets up a Detour mesh and query over it. Path requests then snap points to polygons, search
 * for a chain of polygons and straighten it into corners; corridors go through the same steps. A
 * null query is the sign that there is no mesh. A bake replaces the mesh, so polygon references
 * obtained earlier must not be used after it.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"

namespace engine {
namespace {

// Sizes the path buffers here and the corridors. A search that needs more polygons returns the
// first 512, which FindPolys then reports as partial.
constexpr int kMaxPathPolys = 512;
// Meshes built from geometry by this process (the rest came from the cache).
uint64_t meshesBuilt = 0;
constexpr int kMaxCorners = 256;
// Half sizes of the box searched around a point: 2 m to each side, 4 m up and down.
const Vec3 kSnapExtents{2, 4, 2};

// Detour allocates these objects through its own allocator, so they must go back through its free
// functions, not delete.
struct MeshFree {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Detour reads and writes points as three floats.
struct Pt {
  // A temporary Pt lives until the end of the full call, so `Pt(x).v` works as an input; an output
  // needs a named Pt to read back from.
  float v[3];
  explicit Pt(Vec3 p) : v{p.x, p.y, p.z} {}
  Vec3 vec() const { return {v[0], v[1], v[2]}; }
};

}  // namespace

float NavPath::Length() const {
  float d = 0;
  // Starts at the second corner, so a path with no corners or just one has length 0.
  for (size_t i = 1; i < corners.size(); ++i) d += Vec3::Distance(corners[i - 1], corners[i]);
  return d;
}

struct NavigationSystem::Impl {
  explicit Impl(Engine& e) : engine(e) {
    // Accepts a polygon with at least one flag bit set; Detour's filter refuses one whose flags
    // are 0.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  Engine& engine;
  // Declared before `query`, which points into it, so that the query is destroyed first.
  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  dtQueryFilter filter;
  std::vector<BakedLink> links;
  // Not owned: an agent must be removed before it is destroyed.
  std::vector<NavAgent*> agents;  // enable order
  int polygons = 0;
  mutable uint64_t searches = 0;

  // The polygons from `startPoly` toward `target` (on the mesh, in `endPoly`); `target` moves to the
  // reachable point nearest it when the search stops short.
  bool FindPolys(dtPolyRef startPoly, Vec3 start, dtPolyRef endPoly, Vec3& target, dtPolyRef* polys, int& count,
                 bool& partial) const;
  bool StraightPath(Vec3 from, Vec3 to, const dtPolyRef* polys, int count, std::vector<NavCorner>& corners) const;
};

bool NavigationSystem::Impl::FindPolys(dtPolyRef startPoly, Vec3 start, dtPolyRef endPoly, Vec3& target,
                                       dtPolyRef* polys, int& count, bool& partial) const {
  ++searches;
  count = 0;
  partial = false;
  // Detour also reports success when it cannot reach endPoly and returns the way to the closest
  // polygon it found, so the last polygon has to be compared with endPoly.
  dtStatus status =
      query->findPath(startPoly, endPoly, Pt(start).v, Pt(target).v, &filter, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  if (polys[count - 1] != endPoly) {
    // Unreachable: walk to the reachable point nearest the destination.
    partial = true;
    Pt closest(target);
    query->closestPointOnPoly(polys[count - 1], Pt(target).v, closest.v, nullptr);
    // Moves the caller's target into the last polygon, so that the corridor or straight path built
    // next ends where the polygons do.
    target = closest.vec();
  }
  return true;
}

bool NavigationSystem::Impl::StraightPath(Vec3 from, Vec3 to, const dtPolyRef* polys, int count,
                                          std::vector<NavCorner>& corners) const {
  corners.clear();
  float points[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = 0;
  if (dtStatusFailed(query->findStraightPath(Pt(from).v, Pt(to).v, polys, count, points, flags, refs, &n,
                                             kMaxCorners, 0)) ||
      n == 0) {
    return false;
  }
  corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    NavCorner c;
    c.position = {points[i * 3], points[i * 3 + 1], points[i * 3 + 2]};
    c.poly = refs[i];
    if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      // The reference at a flagged corner is the link's own polygon, which leads back to its
      // connection.
      if (const dtOffMeshConnection* con = mesh->getOffMeshConnectionByRef(refs[i])) {
        c.linkStart = true;
        c.link = static_cast<int>(con->userId);
      }
    }
    corners.push_back(c);
  }
  return true;
}

// Made with the host, before any scene is loaded: each scene's mesh is baked as it loads.
NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() {
  // Agents may outlive the system; this leaves them a null pointer instead of one to a destroyed
  // object.
  for (NavAgent* a : impl_->agents) a->system_ = nullptr;
}

NavigationSystem& NavigationSystem::Current() { return Engine::Current().System<NavigationSystem>(); }

// Bakes from all loaded scenes, not just the new one, as there is a single mesh.
void NavigationSystem::SceneLoaded(Scene&) { Bake(); }

bool NavigationSystem::Bake() {
  Impl& w = *impl_;
  // Raised even when the bake fails, because the old mesh is dropped either way.
  ++generation_;
  // The query goes first because it points into the mesh.
  w.query.reset();
  w.mesh.reset();
  w.links.clear();
  w.polygons = 0;
  NavGeometry geometry = NavGeometry::FromScenes(w.engine);
  // No triangles is not logged as an error. Links on their own make no mesh and are dropped too.
  if (geometry.triangles.empty()) return false;
  // The same geometry with the same settings bakes the same tile: keep it rather than bake again.
  const uint64_t key = NavBakeKey(geometry, settings);
  NavMeshCache::Tile tile = NavMeshCache::Find(key);
  if (!tile) {
    ++meshesBuilt;
    std::vector<uint8_t> built = BuildNavMeshData(geometry, settings);
    if (built.empty()) {
      Log::Error("Navigation bake found nothing to walk on among ", geometry.triangleCount(), " triangles");
      return false;
    }
    // An empty result is not stored, so geometry with nothing walkable is built again on the next
    // bake.
    tile = NavMeshCache::Store(key, std::move(built));
  }
  w.mesh.reset(LoadNavMesh(*tile));
  if (!w.mesh) return false;
  w.query.reset(dtAllocNavMeshQuery());
  // 4096 is the number of nodes a search may use; one that runs out ends at the best polygon found
  // so far, which counts as a partial path.
  if (!w.query || dtStatusFailed(w.query->init(w.mesh.get(), 4096))) {
    Log::Error("Navigation bake: the path search could not be set up");
    w.query.reset();
    w.mesh.reset();
    return false;
  }
  // Taken from the geometry just gathered even when the tile came from the cache, so the owners
  // are nodes of the present scenes. Moved only after the last step that can fail.
  w.links = std::move(geometry.links);
  const dtNavMesh& m = *w.mesh;
  // Unused tile slots have no header. Link polygons are taken off: 40 polygons with 2 links count
  // as 38.
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (tile && tile->header) w.polygons += tile->header->polyCount - tile->header->offMeshConCount;
  }
  return true;
}

bool NavigationSystem::hasMesh() const { return impl_->query != nullptr; }
int NavigationSystem::polygonCount() const { return impl_->polygons; }
int NavigationSystem::linkCount() const { return static_cast<int>(impl_->links.size()); }

void NavigationSystem::AfterFrame() {
  float dt = static_cast<float>(impl_->engine.clock().deltaTime);
  // Agents only move themselves here; no game code runs, so the list cannot change under the loop.
  for (NavAgent* agent : impl_->agents) agent->Advance(dt);
}

void NavigationSystem::AddAgent(NavAgent& agent) {
  // An agent listed twice would advance twice per frame.
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) == impl_->agents.end()) {
    impl_->agents.push_back(&agent);
  }
}

void NavigationSystem::RemoveAgent(NavAgent& agent) { std::erase(impl_->agents, &agent); }

// Returns 0 when there is no mesh, the search fails or the box holds no polygon; `onMesh` is then
// left as it was.
uint64_t NavigationSystem::NearestPoly(Vec3 position, Vec3 extents, Vec3* onMesh) const {
  const Impl& w = *impl_;
  if (!w.query) return 0;
  dtPolyRef ref = 0;
  Pt center(position), half(extents), point(position);
  if (dtStatusFailed(w.query->findNearestPoly(center.v, half.v, &w.filter, &ref, point.v))) return 0;
  if (ref && onMesh) *onMesh = point.vec();
  return ref;
}

bool NavigationSystem::SamplePosition(Vec3 position, float maxDistance, NavHit& out) const {
  out = {};
  // Written this way round so that NaN is refused as well.
  if (!(maxDistance > 0)) return false;
  Vec3 point;
  if (!NearestPoly(position, Vec3::One() * maxDistance, &point)) return false;
  float d = Vec3::Distance(point, position);
  // The search box reaches further at its corners than maxDistance: with 1 m, a point 0.9 m off
  // along both x and z is about 1.27 m away and is refused.
  if (d > maxDistance) return false;
  out = {point, d, true};
  return true;
}

// `startPoly` must come from the current mesh, with `start` on it; only `end` is snapped here. The
// corridor is not touched unless the search succeeds.
bool NavigationSystem::Plan(uint64_t startPoly, Vec3 start, Vec3 end, dtPathCorridor& corridor, bool& partial) const {
  const Impl& w = *impl_;
  partial = false;
  if (!w.query || !startPoly) return false;
  Vec3 target;
  dtPolyRef endPoly = static_cast<dtPolyRef>(NearestPoly(end, kSnapExtents, &target));
  if (!endPoly) return false;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  if (!w.FindPolys(static_cast<dtPolyRef>(startPoly), start, endPoly, target, polys, count, partial)) return false;
  // Reset sets the corridor's position, which setCorridor does not; setCorridor then replaces the
  // one-polygon path and the target.
  corridor.reset(static_cast<dtPolyRef>(startPoly), Pt(start).v);
  corridor.setCorridor(Pt(target).v, polys, count);
  return true;
}

bool NavigationSystem::Corners(const dtPathCorridor& corridor, std::vector<NavCorner>& corners) const {
  corners.clear();
  if (!impl_->query || corridor.getPathCount() == 0) return false;
  const float* from = corridor.getPos();
  const float* to = corridor.getTarget();
  return impl_->StraightPath({from[0], from[1], from[2]}, {to[0], to[1], to[2]}, corridor.getPath(),
                             corridor.getPathCount(), corners);
}

bool NavigationSystem::CalculatePath(Vec3 from, Vec3 to, NavPath& out) const {
  // Sets the status to Invalid with no corners, which is what the caller gets on each failure
  // below.
  out = {};
  const Impl& w = *impl_;
  Vec3 start, target;
  dtPolyRef startPoly = static_cast<dtPolyRef>(NearestPoly(from, kSnapExtents, &start));
  dtPolyRef endPoly = startPoly ? static_cast<dtPolyRef>(NearestPoly(to, kSnapExtents, &target)) : 0;
  if (!endPoly) return false;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  bool partial = false;
  std::vector<NavCorner> corners;
  // FindPolys must run first: it may move `target`, and StraightPath has to end at the moved
  // point.
  if (!w.FindPolys(startPoly, start, endPoly, target, polys, count, partial) ||
      !w.StraightPath(start, target, polys, count, corners)) {
    return false;
  }
  for (const NavCorner& c : corners) out.corners.push_back(c.position);
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

// Slides from `from` toward `to`, stopping at walls, and returns the polygon it ends in, to be
// passed in as `poly` next time. On 0, `result` is unchanged.
uint64_t NavigationSystem::MoveAlongSurface(uint64_t poly, Vec3 from, Vec3 to, Vec3& result) const {
  const Impl& w = *impl_;
  if (!w.query || !poly) return 0;
  dtPolyRef visited[16];
  int n = 0;
  Pt out(from);
  if (dtStatusFailed(w.query->moveAlongSurface(static_cast<dtPolyRef>(poly), Pt(from).v, Pt(to).v, &w.filter, out.v,
                                               visited, &n, 16)) ||
      n == 0) {
    return 0;
  }
  float h = out.v[1];
  // The move does not follow the surface's height, so it is looked up in the final polygon; if
  // that fails, the height from the move stays.
  if (dtStatusSucceed(w.query->getPolyHeight(visited[n - 1], out.v, &h))) out.v[1] = h;
  result = out.vec();
  return visited[n - 1];
}

std::unique_ptr<dtPathCorridor> NavigationSystem::NewCorridor() {
  auto corridor = std::make_unique<dtPathCorridor>();
  // One spare slot: a corridor is loaded with fewer polygons than it holds.
  if (!corridor->init(kMaxPathPolys + 1)) return nullptr;
  return corridor;
}

// Borrowed, and left dangling by the next Bake, which frees the query.
dtNavMeshQuery* NavigationSystem::query() const { return impl_->query.get(); }
const dtQueryFilter* NavigationSystem::filter() const { return &impl_->filter; }
uint64_t NavigationSystem::pathSearches() const { return impl_->searches; }
uint64_t NavigationSystem::MeshesBuilt() { return meshesBuilt; }

NavLinkData NavigationSystem::LinkData(int index, Vec3 start, Vec3 end) const {
  NavLinkData d;
  d.start = start;
  d.end = end;
  d.valid = true;
  // An index out of range leaves the owner absent, while the ends given by the caller are still
  // returned as valid.
  if (index >= 0 && index < static_cast<int>(impl_->links.size())) d.owner = impl_->links[static_cast<size_t>(index)].owner;
  return d;
}

// These static calls look up the current engine's system each time, so they need an engine to be
// current.
bool Navigation::SamplePosition(Vec3 position, float maxDistance, NavHit& out) {
  return NavigationSystem::Current().SamplePosition(position, maxDistance, out);
}

bool Navigation::CalculatePath(Vec3 from, Vec3 to, NavPath& out) {
  return NavigationSystem::Current().CalculatePath(from, to, out);
}

bool Navigation::Bake() { return NavigationSystem::Current().Bake(); }

}  // namespace engine
