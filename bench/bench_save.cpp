// Save-file encode and decode of a full player record (no disk access).
// Counters: us_per_save (record -> bytes), us_per_load (bytes -> record), file_bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/PlayerDataSerializeable.h"

namespace {

// Builds the same record on each call: 36 items in four lists and eight environments, so sizes and
// times can be compared between runs.
PlayerDataSerializeable FullRecord() {
  auto items = [](int n, const char* kind) {
    std::vector<DataContainer> out;
    // Gun 3, for example, becomes {3, "Gun 3", 750, true, false}. The first flag is off for items
    // 0 and 1, the second on for item 0 alone.
    for (int i = 0; i < n; ++i) out.push_back({i, std::string(kind) + " " + std::to_string(i), 250 * i, i > 1, i == 0});
    return out;
  };
  std::vector<PlayerEnvironmentDefaultData> environments;
  // Environments count from 1, not 0: the first is {1, 0, false}, the last {8, 7000, true}.
  for (int i = 1; i <= 8; ++i) environments.push_back({i, 1000 * (i - 1), i > 1});
  return PlayerDataSerializeable::FromDefaults(100, 100, 20, items(12, "Gun"), items(8, "Top"), items(8, "Bottom"),
                                               items(8, "Hat"), environments);
}

// Microseconds per iteration, as a counter.
benchmark::Counter MicrosecondsPerIteration(const benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Save(benchmark::State& state) {
  const PlayerDataSerializeable record = FullRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = record.Serialize();
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["us_per_save"] = MicrosecondsPerIteration(state);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Save);

void BM_Load(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const std::vector<uint8_t> file = FullRecord().Serialize();
  for (auto _ : state) {
    auto record = PlayerDataSerializeable::Deserialize(file);
    // A failed decode marks the run as an error, so its time does not pass for a load time.
    if (!record) state.SkipWithError(record.Error().c_str());
    benchmark::DoNotOptimize(record);
  }
  state.counters["us_per_load"] = MicrosecondsPerIteration(state);
}
BENCHMARK(BM_Load);

}  // namespace

BENCHMARK_MAIN();
