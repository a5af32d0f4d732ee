/*
 * Runs two paths from the first frame: an immediate one that applies sound and device settings
 * from the player record, and a routine that waits, then turns the saved level number into a scene
 * name and loads it. Both read the record through PlayerDataController::Instance, and each checks
 * for it separately.
 */
#include "core/SplashScreen.h"

#include <exception>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"

void SplashScreen::RegisterMethods(engine::MethodTable& m) {
  m.Add("ToggleSound", &SplashScreen::ToggleSound);
  m.Add("LowDeviceCheck", &SplashScreen::LowDeviceCheck);
}

void SplashScreen::OnFirstFrame() {
  // Started before the holder check, so the wait begins even when the settings below are skipped.
  StartRoutine(LoadingSequence());
  // The holder loads the record in its creation step, so it is there by the first frame when the
  // splash scene (or one before it) carries it.
  if (!PlayerDataController::Instance) {
    engine::Log::Error("SplashScreen: no player-data holder; sound and device class left as they are");
    return;
  }
  engine::AudioListener::SetVolume(PlayerDataController::Instance->playerData.isSoundOn ? 1.0f : 0.0f);
  LowDeviceCheck();
}

void SplashScreen::ToggleSound(bool isOn) { engine::AudioListener::SetVolume(isOn ? 1.0f : 0.0f); }

void SplashScreen::LowDeviceCheck() {
  try {
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    // The class reaches the file with the record's next save; until then each start measures again.
    if (!record.isDeviceChecked) {
      // 3999 MB counts as low-end, 4000 MB as high-end.
      if (engine::Device::Profile().systemMemoryMB < kLowEndMemoryMB) {
        engine::Log::Info("---------its a Low End Device---------");
        record.isHighEndDevice = false;
      } else {
        record.isHighEndDevice = true;
        engine::Log::Info("---------its a High End Device---------");
      }
      // Set last: if measuring throws, the flag stays false and the next call measures again.
      record.isDeviceChecked = true;
    }
    MConstants::SetQualitySetting();
  } catch (const std::exception&) {
    // The quality level stays as it was.
  }
}

engine::Routine SplashScreen::LoadingSequence() {
  co_await engine::Seconds(kSplashSeconds);
  if (!PlayerDataController::Instance) {
    engine::Log::Error("SplashScreen: no player-data holder; no level to open");
    co_return;
  }
  const PlayerDataController& holder = *PlayerDataController::Instance;
  const int selected = holder.playerData.currentSelectLevel;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE1;
  MConstants::CurrentLevelNumber = selected;
  // Only the static level number is clamped, so 0 opens level 1 and MAX_LEVELS + 1 opens
  // MAX_LEVELS; the record keeps its own value.
  if (selected > MConstants::MAX_LEVELS) {
    MConstants::CurrentLevelNumber = MConstants::MAX_LEVELS;
    engine::Log::Info("MConstants............... ", selected);
  } else if (selected < 1) {
    MConstants::CurrentLevelNumber = 1;
    engine::Log::Warning("SplashScreen: selected level ", selected, " is below 1; opening level 1");
  }
  const int level = MConstants::CurrentLevelNumber;
  // Starts from the struct's default environment, which stays in force if the level has no details
  // entry.
  LEVEL_ENV env = ZRLevelDetails{}.levelEnv;
  if (const ZRLevelDetails* details = holder.LevelDetails(level)) {
    env = details->levelEnv;
  } else {
    engine::Log::Error("SplashScreen: levelDetails has no entry for level ", level, " (", holder.levelDetails.size(),
                       " entries); opening ", LevelEnvName(env));
  }
  std::string scene(LevelEnvName(env));
  // An environment value without a scene name falls back to Desert01, whether it came from the
  // details entry or the default.
  if (scene.empty()) {
    engine::Log::Error("SplashScreen: level ", level, " names no environment scene (", static_cast<int>(env),
                       "); opening ", LevelEnvName(LEVEL_ENV::Desert01));
    scene = LevelEnvName(LEVEL_ENV::Desert01);
  }
  engine::Log::Info("Loading ", scene, " for campaign level ", level);
  engine::Scenes::LoadAsync(scene);
}
