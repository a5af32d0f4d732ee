// Cost of one frame of the host loop: 10 000 components with a per-frame hook, 1 000 running routines
// and 1 000 pending delayed calls; then the same with 90 000 more components that override no hook.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace engine;

class Spinner : public Component {
  ENGINE_COMPONENT(Spinner)
 public:
  float angle = 0;
  int ticks = 0;
  static void RegisterMethods(MethodTable& m) { m.Add("Tick", &Spinner::Tick); }
  void OnFrame() override { angle += 90.0f * Time::deltaTime(); }
  void Tick() { ++ticks; }
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};

class Inert : public Component {
  ENGINE_COMPONENT(Inert)
 public:
  int value = 0;
};

void BuildScene(Engine& host, int idle) {
  for (int i = 0; i < 10000; ++i) {
    Node* n = host.CreateNode("spinner");
    auto* s = n->AddComponent<Spinner>();
    if (i < 1000) s->StartRoutine(s->Loop());
    if (i >= 1000 && i < 2000) s->CallRepeating("Tick", 0.001f * static_cast<float>(i - 1000), 1.0f);
  }
  for (int i = 0; i < idle; ++i) host.CreateNode("inert")->AddComponent<Inert>();
}

void RunFrames(benchmark::State& state, int idle) {
  Log::SetMinimumLevel(LogLevel::Error);
  auto host = std::make_unique<Engine>();
  BuildScene(*host, idle);
  host->RunFrames(2);  // first frames and sorting are not what is measured
  for (auto _ : state) host->Step();
  // Seconds per (iterations / 1e6) = microseconds per frame.
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  host.reset();
}

void BM_Frame10kHooks(benchmark::State& state) { RunFrames(state, 0); }
void BM_Frame10kHooksPlus90kIdle(benchmark::State& state) { RunFrames(state, 90000); }

BENCHMARK(BM_Frame10kHooks)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Frame10kHooksPlus90kIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
