// A whole level, simulated headless: the level's scene loads, the built-in player plays it to its end
// and through the level-end screens until the menu scene "UIScene" has loaded (or a cap of simulated
// time is reached), eight times over. Three levels: campaign level 1; campaign level 27, whose waves
// bring a jeep with riders, a chain of barrels and hurdles by every cover; and savanna level 4, a
// first-person hunt of two animals (the briefing, scoped shots, a kill and the last bullet's flight);
// and a survival run: its first stages with their animals, the spawner's bombers and fighters, the
// post and helicopters firing, the walks between stages, until the run is lost.
// `sim_x_realtime` is simulated seconds per wall second
// over all of them, `peak_mb` the
// process's peak resident memory, `level_ended` 1 when the level reached its end within the cap and
// `sim_seconds` how long the level took in simulated time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplayer.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"

namespace {

using namespace engine;

constexpr double kCapSeconds = 600;  // simulated seconds a level may take

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_LevelToMenu(benchmark::State& state, MConstants::GAME_MODES mode, int level, const char* sceneName) {
  Log::SetMinimumLevel(LogLevel::Error);
  // A fresh folder of this process's own: never the player's data folder, nor another run's.
  std::string folder = (std::filesystem::temp_directory_path() / "ombrelux-bench-level-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("cannot create a temporary data folder");
    return;
  }
  // Summed over the iterations: one level takes a tenth of a second, so a single run is mostly noise.
  double simulated = 0;
  double wall = 0;
  double levelSeconds = 0;
  bool ended = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Storage::SetDataFolder(folder);
    KeyValueStore::CloseInstance();
    MConstants::ResetToInitialValues();
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    {
      auto host = std::make_unique<Engine>();
      content::RegisterContent();
      host->System<InputSystem>().AddDriver(std::make_shared<Autoplayer>(1));
      host->LoadScene(sceneName);
      host->Step();
      const double from = host->clock().unscaledTime;
      ended = false;
      while (host->clock().unscaledTime - from < kCapSeconds && host->ActiveScene().name() != "UIScene") {
        host->Step();
        ended = ended || MConstants::isGameOver;
      }
      levelSeconds = host->clock().unscaledTime - from;
      simulated += levelSeconds;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["sim_x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["sim_seconds"] = levelSeconds;
  state.counters["peak_mb"] = PeakMegabytes();
  state.counters["level_ended"] = ended ? 1 : 0;
  KeyValueStore::CloseInstance();
  Storage::SetDataFolder("");
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_LevelToMenu, level1, MConstants::GAME_MODES::MODE1, 1, "Desert01")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_LevelToMenu, level27_vehicles_barrels, MConstants::GAME_MODES::MODE1, 27, "City")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_LevelToMenu, savanna4_hunt, MConstants::GAME_MODES::MODE3_Savanna, 4, "Island")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_LevelToMenu, survival_run, MConstants::GAME_MODES::SURVIVAL_MODE, 1, "Survival")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
