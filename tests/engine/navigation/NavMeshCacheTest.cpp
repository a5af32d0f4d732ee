/*
 * Checks that a baked navigation mesh is kept in memory and in a file, found again by a key made
 * from geometry and settings, and refused when its bytes are not sound. The fixture loads a small
 * yard into a new engine and returns the path across it, so equal corners stand for an equal mesh.
 * Whether a bake took place is read from the MeshesBuilt counter, compared with its value before
 * the step. The memory cache outlives an engine, so a test must call ForgetMemory before a load
 * that should read the file. The last test feeds randomly changed tiles straight to Detour.
 */
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Where the yard's crate stands: the tests move it to change the scene's geometry.
float crateX = 0;

void Box(Scene& s, const std::string& name, Vec3 centre, Vec3 size) {
  Node* n = s.CreateNode(name);
  n->transform.SetLocalPosition(centre);
  n->AddComponent<BoxCollider>()->SetSize(size);
  n->AddComponent<NavStatic>();
}

// Two floors with a gap joined by a link, and a crate on the west floor.
void BuildYard(Scene& s) {
  // A slab 1 thick centred at y = -0.5 has its top at 0. The west floor spans x from -15 to -1 and
  // the east from 1 to 15, which leaves a 2 m gap; the link's ends at -1.4 and 1.4 lie 0.4 inside
  // the edges.
  Box(s, "west", {-8, -0.5f, 0}, {14, 1, 10});
  Box(s, "east", {8, -0.5f, 0}, {14, 1, 10});
  // With crateX at 0 the crate covers x from -9.5 to -6.5 across z = 0, right on the line walked
  // by the test path. The value is read while the scene is built, so a change shows only after the
  // next load.
  Box(s, "crate", {crateX - 8, 1, 0}, {3, 2, 3});
  auto* link = s.CreateNode("Gap")->AddComponent<OffMeshLink>();
  link->localStart = {-1.4f, 0, 0};
  link->localEnd = {1.4f, 0, 0};
}

class NavMeshCaching : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneRegistry::Register("NavCacheYard", BuildYard);
    Storage::SetDataFolder(folder_.Path());
    // Meshes held in memory would carry over from an earlier test and hide a bake or a file read
    // that this one counts.
    NavMeshCache::ForgetMemory();
    crateX = 0;
  }
  void TearDown() override {
    NavMeshCache::ForgetMemory();
    Storage::SetDataFolder("");
  }

  // Loads the yard in a fresh host and returns the path across it (the bake's result as a walker sees it).
  std::vector<Vec3> LoadYard() {
    // The old engine is destroyed before the next is constructed; assigning the new one directly
    // would have both alive for a moment.
    host_.reset();
    host_ = std::make_unique<Engine>();
    EXPECT_TRUE(host_->LoadScene("NavCacheYard"));
    // A frame is run so that the requested load has happened before the path is asked for.
    host_->Step();
    return PathAcross();
  }
  std::vector<Vec3> PathAcross() {
    NavPath path;
    EXPECT_TRUE(Navigation::CalculatePath({-13, 0, 0}, {13, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    return path.corners;
  }
  NavigationSystem& nav() { return host_->System<NavigationSystem>(); }
  // The key and file of what is loaded now.
  uint64_t Key() { return NavBakeKey(NavGeometry::FromScenes(*host_), nav().settings); }
  // The key is worked out anew from the current geometry and settings at each call. A test that
  // needs the name of an earlier mesh's file must store it before changing either.
  std::string File() { return NavMeshCache::FilePath(Key()); }
  // ReadAll returns a value only on failure, so an empty result means the bytes were read.
  std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(Storage::ReadAll(path, bytes).has_value()) << path;
    return bytes;
  }

  // Members are destroyed in reverse order, so the engine goes first, while the log capture and
  // the folder still exist.
  testing_support::TempFolder folder_;
  LogCapture log_;
  std::unique_ptr<Engine> host_;
};

TEST_F(NavMeshCaching, TheSameGeometryIsBakedOnceThenLoadedFromMemoryOrFromTheDataFolder) {
  // The counter runs on across engines and tests, so only differences from this starting value
  // mean anything.
  const uint64_t before = NavigationSystem::MeshesBuilt();
  const std::vector<Vec3> baked = LoadYard();
  ASSERT_EQ(NavigationSystem::MeshesBuilt(), before + 1);
  ASSERT_EQ(nav().linkCount(), 1);
  const int polygons = nav().polygonCount();
  EXPECT_TRUE(Storage::Exists(File()));

  // The scene again, in this host and in a new one: no bake, the same mesh.
  ASSERT_TRUE(host_->LoadScene("NavCacheYard"));
  host_->Step();
  EXPECT_EQ(PathAcross(), baked);
  EXPECT_EQ(LoadYard(), baked);
  EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 1);

  // A later run with the same data folder reads the file.
  NavMeshCache::ForgetMemory();
  // With the memory emptied, the file is the only kept copy; the unchanged counter shows that it
  // was used instead of a bake.
  EXPECT_EQ(LoadYard(), baked);
  EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 1);
  EXPECT_EQ(nav().polygonCount(), polygons);
  EXPECT_EQ(nav().linkCount(), 1);
  // A sound cache file must load silently; only a refused one is logged.
  EXPECT_EQ(log_.CountLevel(LogLevel::Warning) + log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(NavMeshCaching, ChangedGeometryOrSettingsBakeAgainAndKeepBothMeshes) {
  const uint64_t before = NavigationSystem::MeshesBuilt();
  const std::vector<Vec3> first = LoadYard();
  const std::string firstFile = File();
  crateX = 3;  // the crate moves a little: another mesh
  LoadYard();
  EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 2);
  EXPECT_NE(File(), firstFile);
  EXPECT_TRUE(Storage::Exists(firstFile));
  crateX = 0;  // back where it was: the first mesh, kept
  EXPECT_EQ(LoadYard(), first);
  EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 2);

  // Settings are part of the key, so a new agent radius alone asks for a third mesh, although the
  // crate is back in its first place.
  nav().settings.agentRadius = 0.6f;
  ASSERT_TRUE(Navigation::Bake());
  EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 3);
  EXPECT_NE(File(), firstFile);
}

TEST_F(NavMeshCaching, ADamagedOrMismatchedFileIsIgnoredAndWrittenAgain) {
  const std::vector<Vec3> baked = LoadYard();
  const uint64_t key = Key();
  const std::string path = File();
  const std::vector<uint8_t> good = Read(path);
  ASSERT_GT(good.size(), 100u);
  const std::vector<uint8_t> tile = NavMeshCache::Decode(key, good);
  ASSERT_FALSE(tile.empty());
  // The untouched tile has to pass first, or the refusals below would prove nothing.
  ASSERT_TRUE(NavMeshCache::IsSoundTile(tile));

  // A tile whose checksum is right but whose first polygon names a vertex the tile does not have.
  std::vector<uint8_t> badIndex = tile;
  dtMeshHeader header;
  std::memcpy(&header, badIndex.data(), sizeof header);
  // The polygons follow the header and the vertices, each block padded to a multiple of 4 bytes:
  // adding 3 and clearing the two low bits turns 101 into 104 and leaves 120 as it is. A vertex is
  // three 4-byte floats, so 10 vertices take 120 bytes.
  const size_t polys = ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12u * static_cast<size_t>(header.vertCount) + 3) & ~size_t{3});
  // Index 65520 is far beyond the vertices of so small a yard.
  const uint16_t farVertex = 0xfff0;
  std::memcpy(badIndex.data() + polys + offsetof(dtPoly, verts), &farVertex, sizeof farVertex);

  // Each file is made only when its case runs. Two cases go through Encode to single out one
  // check: "another key" wraps a sound tile under the wrong key, and the far vertex has the right
  // key and a matching checksum, so only the look into the tile itself can refuse it.
  const struct {
    const char* what;
    std::function<std::vector<uint8_t>()> file;
  } cases[] = {
      {"empty", [] { return std::vector<uint8_t>(); }},
      {"cut short", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2); }},
      {"one more byte", [&] { auto f = good; f.push_back(0); return f; }},
      {"a flipped bit in the tile", [&] { auto f = good; f[good.size() / 2] ^= 4; return f; }},
      {"another key", [&] { return NavMeshCache::Encode(key + 1, tile); }},
      {"another format", [&] { auto f = good; f[8] += 1; return f; }},
      {"another magic", [&] { auto f = good; f[0] = 'X'; return f; }},
      {"noise of the same size", [&] {
         std::vector<uint8_t> f(good.size());
         std::mt19937 random(5);
         for (auto& b : f) b = static_cast<uint8_t>(random());
         return f;
       }},
      {"a polygon with a far vertex", [&] { return NavMeshCache::Encode(key, badIndex); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> damaged = c.file();
    ASSERT_FALSE(Storage::ReplaceAtomically(path, damaged).has_value());
    EXPECT_TRUE(NavMeshCache::Decode(key, damaged).empty());
    // Without this the load would be served from memory and never open the damaged file. The log
    // is cleared as well, so that the single message counted below belongs to this case.
    NavMeshCache::ForgetMemory();
    log_.Clear();
    const uint64_t before = NavigationSystem::MeshesBuilt();
    EXPECT_EQ(LoadYard(), baked);
    EXPECT_EQ(NavigationSystem::MeshesBuilt(), before + 1) << "baked again";
    EXPECT_EQ(log_.Count("Navigation cache"), 1);
    // The whole file is compared, so this also requires the bake and its encoding to give the same
    // bytes each time.
    EXPECT_EQ(Read(path), good) << "and written again";
  }
}

TEST_F(NavMeshCaching, ATileThatPassesTheChecksIsSafeForDetourWhateverItsBytes) {
  LoadYard();
  const std::vector<uint8_t> tile = NavMeshCache::Decode(Key(), Read(File()));
  ASSERT_FALSE(tile.empty());
  // Bytes changed at random, as a file written by anyone could hold them (with a fresh checksum):
  // those that pass the checks load and answer queries without reading outside the tile (asan).
  std::mt19937 random(11);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = tile;
    // One to three bytes change per round. Few changes leave many tiles plausible enough to get
    // past the checks, where whole noise would nearly always be refused.
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    if (!NavMeshCache::IsSoundTile(bytes)) {
      ++refused;
      continue;
    }
    ++accepted;
    // A tile may pass the checks and still fail to load; that round counts as accepted and ends
    // here. The bytes are declared before the mesh and so outlive it.
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(LoadNavMesh(bytes), dtFreeNavMesh);
    if (!mesh) continue;
    // Declared after the mesh, the query is freed first, while the mesh it points to still exists.
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh.get(), 256)));
    dtQueryFilter filter;
    const float from[3] = {-13, 0, 0}, to[3] = {13, 0, 0}, extents[3] = {4, 4, 4};
    dtPolyRef start = 0, end = 0;
    float a[3], b[3];
    query->findNearestPoly(from, extents, &filter, &start, a);
    query->findNearestPoly(to, extents, &filter, &end, b);
    // Reference 0 means that no polygon was found near the point, which changed coordinates can
    // cause, so there is nothing to search between.
    if (!start || !end) continue;
    dtPolyRef path[64];
    int count = 0;
    query->findPath(start, end, a, b, &filter, path, &count, 64);
    float corners[64 * 3];
    int cornerCount = 0;
    // Each corner takes three floats, hence 64 * 3 for at most 64 corners. The results are not
    // compared with anything, since a changed tile may give any route; what matters is that the
    // calls stay within the tile.
    if (count > 0) query->findStraightPath(a, b, path, count, corners, nullptr, nullptr, &cornerCount, 64);
    float height = 0;
    query->getPolyHeight(start, a, &height);
  }
  // Both counts must be well above zero, or the rounds would have tried only one side of the
  // check.
  EXPECT_GT(accepted, 100) << "changed coordinates and flags are still a tile";
  EXPECT_GT(refused, 100);
}

}  // namespace
