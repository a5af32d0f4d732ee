#include "app/PlayMode.h"

#include <algorithm>

#include "content/HuntingScenes.h"
#include "core/ModeProgress.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "levels/ZRLevelDetails.h"
#include "menus/ModeScenes.h"

namespace {

using Mode = MConstants::GAME_MODES;

struct NamedMode {
  std::string_view name;
  Mode mode;
};
constexpr NamedMode kModes[] = {
    {"campaign", Mode::MODE1},        {"savanna", Mode::MODE3_Savanna},     {"desert", Mode::MODE2_Yelling},
    {"flying", Mode::MODE4_FLYING},   {"underwater", Mode::MODE5_UNDERWATER}, {"expert", Mode::EXPERT_MODE},
    {"dino", Mode::DINO_MODE},        {"survival", Mode::SURVIVAL_MODE},
};

// The dinosaur tab's first card.
constexpr int kFirstDinoLevel = 1;

}  // namespace

std::optional<Mode> ParsePlayMode(std::string_view name) {
  for (const NamedMode& m : kModes) {
    if (m.name == name) return m.mode;
  }
  return std::nullopt;
}

std::string_view PlayModeName(Mode mode) {
  for (const NamedMode& m : kModes) {
    if (m.mode == mode) return m.name;
  }
  return "unknown";
}

std::string PlayModeNames() {
  std::string names;
  for (const NamedMode& m : kModes) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

int SelectedLevel(Mode mode) {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return 0;
  // The level selection pulls a stale record's level back to the mode's count, in memory.
  const ModeProgress progress = ProgressOf(holder->playerData, mode);
  if (!progress.selected) return kFirstDinoLevel;
  return *progress.selected = std::min(*progress.selected, progress.levels);
}

std::string ModeScene(Mode mode, int level) {
  if (mode == Mode::DINO_MODE) return std::string(LevelEnvName(content::DinoLevelEnv(level)));
  // The scene the level selection plays the mode's level in (a campaign level without level data in
  // the first campaign scene).
  std::string scene = LevelSelectionScene(mode, level);
  return scene.empty() ? std::string(LevelEnvName(LEVEL_ENV::Desert01)) : scene;
}

std::string EnterMode(Mode mode) {
  const int level = SelectedLevel(mode);
  if (level == 0) {
    engine::Log::Error("play: no player record to start the ", PlayModeName(mode), " mode from");
    return {};
  }
  MConstants::CurrentGameMode = mode;
  // The menu's survival button keeps the level number: the ring has no levels of its own.
  if (mode != Mode::SURVIVAL_MODE) MConstants::CurrentLevelNumber = level;
  std::string scene = ModeScene(mode, level);
  engine::Log::Info("Loading ", scene, " for ", PlayModeName(mode), " level ", level);
  engine::Scenes::Load(scene);
  return scene;
}
