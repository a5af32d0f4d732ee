// Ray casts against 1 000 static colliders: through our query API and, in the same run and on the same
// world, through the physics library's own closest-hit ray test. `ratio_vs_direct` is our time over
// the library's (target: at most 1.3). Also the cost of a physics step with 200 falling bodies, and of
// bringing node poses into the world when none, a tenth or all of many kinematic bodies moved.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Reseeds the shared generator with 1, so a given count yields the same field in every benchmark
// that calls it. Boxes and spheres alternate, 500 of each for a count of 1 000. A caller that
// wants a random sequence of its own has to seed after this call, not before it.
void BuildField(Engine& host, int count) {
  Random::Seed(1);
  for (int i = 0; i < count; ++i) {
    Node* n = host.CreateNode("obstacle");
    // The braces evaluate their values left to right, so x, y and z take their draws in a fixed
    // order and the layout stays reproducible.
    n->transform.SetLocalPosition({Random::Float(-100, 100), Random::Float(0, 10), Random::Float(-100, 100)});
    n->transform.SetEulerAngles({0, Random::Float(0, 360), 0});
    if (i % 2 == 0) {
      n->AddComponent<BoxCollider>()->SetSize({Random::Float(1, 4), Random::Float(1, 4), Random::Float(1, 4)});
    } else {
      n->AddComponent<SphereCollider>()->SetRadius(Random::Float(0.5f, 2));
    }
    // Spreads the obstacles evenly over layers 0 to 3.
    n->layer = i % 4;
  }
}

struct RaySet {
  std::vector<Vec3> origins, directions;
  // Has its own seed, so the rays do not depend on how many numbers BuildField drew before.
  // Origins fill the same volume as the obstacle centres, and the small y range keeps the
  // directions mostly level, along the field rather than out of it.
  explicit RaySet(int n) {
    Random::Seed(12345);
    for (int i = 0; i < n; ++i) {
      origins.push_back({Random::Float(-100, 100), Random::Float(0, 10), Random::Float(-100, 100)});
      directions.push_back(Vec3{Random::Float(-1, 1), Random::Float(-0.2f, 0.2f), Random::Float(-1, 1)}.Normalized());
    }
  }
};

// Each iteration casts the same 1 024 rays twice, first through our API and then through the
// library. The benchmark's own time covers both passes together; only the counters, fed by the
// clock readings between the passes, tell them apart.
void BM_RaysAgainst1000Colliders(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  auto host = std::make_unique<Engine>();
  BuildField(*host, 1000);
  host->RunFrames(2);
  btDiscreteDynamicsWorld& direct = host->System<PhysicsWorld>().bulletWorld();
  const RaySet rays(1024);
  const float length = 100;
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, directSeconds = 0;
  int64_t cast = 0, hitsOurs = 0, hitsDirect = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (size_t i = 0; i < rays.origins.size(); ++i) {
      RayHit hit;
      hitsOurs += Physics::Ray(rays.origins[i], rays.directions[i], hit, length) ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
    auto t1 = Clock::now();
    for (size_t i = 0; i < rays.origins.size(); ++i) {
      // The library takes two end points instead of a direction and a length. The conversion is
      // done inside the timed pass, so it counts toward the library's time. Directions are unit
      // vectors, which puts the end exactly `length` away.
      Vec3 o = rays.origins[i], e = o + rays.directions[i] * length;
      btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
      // The callback keeps the closest hit found so far, so every ray needs a fresh one; a reused
      // one would carry the last ray's hit over.
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      direct.rayTest(from, to, cb);
      hitsDirect += cb.hasHit() ? 1 : 0;
      benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    directSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Counts the rays of one pass, not of both, as each rate below divides it by the seconds of
    // its own pass.
    cast += static_cast<int64_t>(rays.origins.size());
  }
  state.counters["rays_per_second"] = static_cast<double>(cast) / oursSeconds;
  state.counters["direct_rays_per_second"] = static_cast<double>(cast) / directSeconds;
  state.counters["ratio_vs_direct"] = oursSeconds / directSeconds;
  state.counters["hit_share"] = static_cast<double>(hitsOurs) / static_cast<double>(cast);
  // The ratio means something only when both passes did the same work, so differing hit totals
  // turn the run into an error.
  if (hitsOurs != hitsDirect) state.SkipWithError("our rays and the library's disagree on what they hit");
}

void BM_StepWith200FallingBodies(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  EngineSettings settings;
  settings.frameStep = 0.02;  // one physics step per frame
  auto host = std::make_unique<Engine>(settings);
  Node* ground = host->CreateNode("ground");
  // The ground box is 1 high, so its centre at -0.5 puts its top face at height 0.
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  BuildField(*host, 1000);
  // Seeds again after BuildField, so the crates' places do not change when the field draws more or
  // fewer numbers.
  Random::Seed(1);
  for (int i = 0; i < 200; ++i) {
    Node* n = host->CreateNode("crate");
    n->transform.SetLocalPosition({Random::Float(-20, 20), Random::Float(5, 40), Random::Float(-20, 20)});
    n->AddComponent<BoxCollider>();
    n->AddComponent<RigidBody>();
  }
  host->RunFrames(2);
  // Nothing puts the crates back between iterations: the figure is an average over the fall and
  // whatever follows it, and depends on how many iterations run.
  for (auto _ : state) host->Step();
  // The rate divides millions of iterations by the elapsed seconds, and the inversion turns that
  // into microseconds per iteration: 2 000 steps in 0.5 s give 0.002 / 0.5 = 0.004, inverted 250.
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 1 000 static colliders and 1 000 kinematic bodies of three zones each (one on the body's node, two on
// child nodes); each round moves the first `range(0)` bodies and syncs. `synced_per_sync` counts the
// colliders and bodies the sync found changed, `poses_read_per_sync` those whose node pose it read
// (none when nothing moved).
void BM_SyncWithMovedBodies(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  auto host = std::make_unique<Engine>();
  BuildField(*host, 1000);
  std::vector<Node*> bodies;
  for (int i = 0; i < 1000; ++i) {
    Node* n = host->CreateNode("body");
    // A grid of 40 columns and 25 rows, 3 apart: x runs from -60 to 57 and z from -40 to 32. The
    // row needs the integer division to happen before the cast.
    n->transform.SetLocalPosition({static_cast<float>(i % 40) * 3 - 60, 1, static_cast<float>(i / 40) * 3 - 40});
    n->AddComponent<RigidBody>()->SetKinematic(true);
    n->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.3f});
    for (float side : {-0.3f, 0.3f}) {
      Node* zone = host->CreateNode("zone", n);
      zone->transform.SetLocalPosition({side, 0, 0});
      zone->AddComponent<BoxCollider>()->SetSize({0.15f, 0.5f, 0.15f});
    }
    bodies.push_back(n);
  }
  host->RunFrames(2);
  PhysicsWorld& world = host->System<PhysicsWorld>();
  // Must not exceed the 1 000 bodies built above, because the loop indexes `bodies` with it
  // unchecked.
  const int moving = static_cast<int>(state.range(0));
  // The statistics are running totals, so a copy taken before the loop is subtracted afterwards to
  // leave out the setup frames.
  const PhysicsWorld::SyncStats before = world.syncStats();
  float step = 0;
  for (auto _ : state) {
    // The height keeps growing, so a round writes a new pose instead of repeating the last one,
    // which would leave nothing to sync.
    step += 0.01f;
    for (int i = 0; i < moving; ++i) {
      Transform& t = bodies[static_cast<size_t>(i)]->transform;
      t.SetLocalPosition({t.localPosition().x, 1 + step, t.localPosition().z});
    }
    // Called directly instead of through a frame, which keeps the physics step out of the time.
    // Setting the poses above is still part of it.
    world.SyncTransforms();
  }
  state.counters["us_per_sync"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const PhysicsWorld::SyncStats after = world.syncStats();
  const auto perSync = [&](uint64_t n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
  state.counters["synced_per_sync"] = perSync(after.synced - before.synced);
  state.counters["poses_read_per_sync"] = perSync(after.posesRead - before.posesRead);
}

}  // namespace

BENCHMARK(BM_RaysAgainst1000Colliders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWith200FallingBodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncWithMovedBodies)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
