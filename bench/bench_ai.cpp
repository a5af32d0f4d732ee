// Frame cost of a wave scene with 10, 100 and 1 000 AI shooters copied from the rifleman template on a
// 200 m navigation mesh: half patrol between two points (navigation), half are alerted and fire bursts
// whose shots come from their animation events (animation, rays). `us_per_frame` is one frame of the
// whole host; `us_per_ai` divides it by the number of shooters, so a flat figure means linear growth.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/Content.h"
#include "content/EnemySpawning.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "bench/BenchDataFolder.h"

namespace {

using namespace engine;

void BM_FrameWithAIShooters(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  BenchDataFolder folder;
  content::RegisterContent();
  auto host = std::make_unique<Engine>();
  Random::Seed(1);
  Node* ground = host->CreateNode("Ground");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  ground->AddComponent<NavStatic>();
  if (!Navigation::Bake()) {
    state.SkipWithError("no mesh");
    return;
  }
  Node* target = host->CreateNode("PlayerAim");
  target->transform.SetPosition({0, 1.4f, -95});
  const Node* rifleman = Assets::Template(content::EnemyTemplateKey(ENEMY_AI::GANSTER1));
  if (!rifleman) {
    state.SkipWithError("no template");
    return;
  }

  const int count = static_cast<int>(state.range(0));
  const int perRow = 40;
  std::vector<EnhancedAIShooterWithHealth*> shooters;
  for (int i = 0; i < count; ++i) {
    Vec3 at{-90.0f + 4.5f * static_cast<float>(i % perRow), 0, -80.0f + 6.5f * static_cast<float>(i / perRow)};
    Node* copy = host->Instantiate(*rifleman, at, Quat::Identity());
    auto* ai = copy->GetComponent<EnhancedAIShooterWithHealth>();
    ai->targetTransform = target;
    if (i % 2 == 0) {
      for (Vec3 p : {at, at + Vec3{0, 0, 3}}) {
        Node* point = host->CreateNode("Patrol", copy->parent());
        point->transform.SetPosition(p);
        ai->patrolPoints.emplace_back(point);
      }
    }
    shooters.push_back(ai);
  }
  host->RunFrames(1);
  for (size_t i = 1; i < shooters.size(); i += 2) shooters[i]->OnAlertEnemy();
  host->RunSeconds(3);  // agents back, patrols walking, bursts under way

  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    host->Step();
    auto end = std::chrono::steady_clock::now();
    double frame = std::chrono::duration<double>(end - start).count();
    seconds += frame;
    state.SetIterationTime(frame);
  }
  const double usPerFrame = seconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = usPerFrame;
  state.counters["us_per_ai"] = usPerFrame / static_cast<double>(count);
  state.counters["shooters"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_FrameWithAIShooters)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
