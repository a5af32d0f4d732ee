// Path queries on a 100 m x 100 m navigation mesh with 50 box obstacles: `paths_per_second` for paths
// between seeded random points (snapped to the mesh); the time to bake that mesh from its geometry
// (`ms_per_bake`), and to load it again once baked (`ms_per_load`): from the tile kept in memory, and
// from the data folder's file as a later run does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "bench/BenchDataFolder.h"

namespace {

using namespace engine;

// Must run before the bake, which works from this geometry. The ground is 1 high and centred at
// -0.5, so its top lies at 0, and the obstacles, 2 high and centred at 1, stand on it. The fixed
// seed gives the same yard each time.
void BuildYard(Engine& host) {
  Node* ground = host.CreateNode("ground");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  ground->AddComponent<NavStatic>();
  Random::Seed(1);
  for (int i = 0; i < 50; ++i) {
    Node* n = host.CreateNode("obstacle", ground);
    // Drawn before position and angle; reordering the draws would change the yard and make figures
    // incomparable with earlier ones.
    Vec3 size{Random::Float(2, 8), 2, Random::Float(2, 8)};
    n->transform.SetPosition({Random::Float(-45, 45), 1, Random::Float(-45, 45)});
    n->transform.SetEulerAngles({0, Random::Float(0, 90), 0});
    n->AddComponent<BoxCollider>()->SetSize(size);
  }
}

void BM_PathsOn100mMeshWith50Obstacles(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  BenchDataFolder folder;
  auto host = std::make_unique<Engine>();
  BuildYard(*host);
  NavigationSystem& nav = host->System<NavigationSystem>();
  if (!nav.Bake()) {
    state.SkipWithError("no mesh");
    return;
  }
  // Seeding again makes the query points independent of how many draws the yard took.
  Random::Seed(1);
  std::vector<Vec3> points;
  while (points.size() < 512) {
    NavHit hit;
    // Misses are drawn again until 512 points are found, so this loop needs the mesh that the
    // check above ensures.
    if (nav.SamplePosition({Random::Float(-50, 50), 0, Random::Float(-50, 50)}, 2.0f, hit)) points.push_back(hit.position);
  }
  NavPath path;
  int64_t paths = 0, complete = 0;
  size_t i = 0;
  for (auto _ : state) {
    const Vec3& a = points[i % points.size()];
    // Spreads the pairs over the list: 0 with 3, 1 with 10, 100 with 191 (703 % 512). The indices
    // differ by 6i + 3, which is odd, so with 512 points a pair never uses the same index twice.
    const Vec3& b = points[(i * 7 + 3) % points.size()];
    ++i;
    // A path found but not complete still counts in `paths`, and so lowers `complete_share`.
    if (nav.CalculatePath(a, b, path)) complete += path.status == NavPathStatus::Complete ? 1 : 0;
    benchmark::DoNotOptimize(path.corners.data());
    ++paths;
  }
  state.counters["paths_per_second"] = benchmark::Counter(static_cast<double>(paths), benchmark::Counter::kIsRate);
  state.counters["complete_share"] = static_cast<double>(complete) / static_cast<double>(paths);
  state.counters["polygons"] = nav.polygonCount();
}

// What an iteration finds from earlier bakes: neither copy, the tile in memory, or only the file.
enum class Kept { Nothing, InMemory, InFile };

void BM_Bake100mMeshWith50Obstacles(benchmark::State& state, Kept kept) {
  Log::SetMinimumLevel(LogLevel::Error);
  BenchDataFolder folder;
  auto host = std::make_unique<Engine>();
  BuildYard(*host);
  NavigationSystem& nav = host->System<NavigationSystem>();
  // Clears tiles of earlier runs, so the untimed bake below starts from this fresh folder and
  // leaves the copies the kept cases load.
  NavMeshCache::ForgetMemory();
  if (!nav.Bake()) {
    state.SkipWithError("no mesh");
    return;
  }
  // The key comes from geometry and settings, so it must be computed from the same scene and
  // settings as the bake for the removal to hit the right file.
  const std::string file = NavMeshCache::FilePath(NavBakeKey(NavGeometry::FromScenes(*host), nav.settings));
  const uint64_t builtBefore = NavigationSystem::MeshesBuilt();
  for (auto _ : state) {
    // Dropping the copies is kept out of the timing. The in-memory case has nothing to drop and
    // skips the pause.
    if (kept != Kept::InMemory) {
      state.PauseTiming();
      NavMeshCache::ForgetMemory();
      if (kept == Kept::Nothing) Storage::Remove(file);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(nav.Bake());
  }
  const char* figure = kept == Kept::Nothing ? "ms_per_bake" : "ms_per_load";
  // The inverted rate is time per thousandth of an iteration count: 200 bakes in 1 s give 0.2 per
  // second, inverted 5 ms.
  state.counters[figure] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e3,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Shows whether the case measured what it claims: meshes really built during the loop, so loads
  // from a kept copy should add none.
  state.counters["built"] = static_cast<double>(NavigationSystem::MeshesBuilt() - builtBefore);
  NavMeshCache::ForgetMemory();
}

}  // namespace

BENCHMARK(BM_PathsOn100mMeshWith50Obstacles);
BENCHMARK_CAPTURE(BM_Bake100mMeshWith50Obstacles, from_geometry, Kept::Nothing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bake100mMeshWith50Obstacles, kept_in_memory, Kept::InMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bake100mMeshWith50Obstacles, kept_in_file, Kept::InFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
