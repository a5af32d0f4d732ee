/*
 * Turns a game mode, the player record and a level number into the name of the scene to load.
 * LevelSelectionScene covers the most cases: campaign levels take their scene from the level data,
 * while other modes go through HuntingScene, which for two modes asks OpenEnvironment and then
 * EnvironmentScene. An empty string means there is no scene, so callers must check for it before
 * loading.
 */
#include "menus/ModeScenes.h"

#include "core/PlayerDataController.h"
#include "levels/ZRLevelDetails.h"

std::string EnvironmentScene(int id) {
  switch (id) {
    case 1: return MConstants::Env_1;
    case 2: return MConstants::Env_2;
    case 3: return MConstants::Env_3;
    default: return {};
  }
}

PlayerEnvironment* FindEnvironment(PlayerDataSerializeable& record, int id) {
  if (!record.envioronmentList) return nullptr;
  for (PlayerEnvironment& e : *record.envioronmentList) {
    if (e.ID == id) return &e;
  }
  return nullptr;
}

int OpenEnvironment(const PlayerDataSerializeable& record) {
  const int id = record.CurrentEnvironment;
  // The field can hold 4 or 5, since ModeSelectionMenu::LoadLevel stores card ids in it; those
  // give environment 1.
  if (id < 1 || id > kHuntingEnvironments) return 1;
  // The cast only lets the one lookup serve const records too; the entry is read, not changed.
  const PlayerEnvironment* e = FindEnvironment(const_cast<PlayerDataSerializeable&>(record), id);
  return e && !e->isLocked ? id : 1;
}

std::string HuntingScene(MConstants::GAME_MODES mode, const PlayerDataSerializeable* record) {
  using Mode = MConstants::GAME_MODES;
  switch (mode) {
    case Mode::MODE1: return MConstants::Env_1;
    case Mode::MODE2_Yelling: return MConstants::Env_2;
    case Mode::MODE3_Savanna: return MConstants::Env_3;
    case Mode::SURVIVAL_MODE: return MConstants::Env_Survival;
    case Mode::MODE5_UNDERWATER: return MConstants::Env_UnderWater;
    case Mode::MODE4_FLYING:
    case Mode::EXPERT_MODE: return EnvironmentScene(record ? OpenEnvironment(*record) : 1);
    default: return {};
  }
}

std::string LevelSelectionScene(MConstants::GAME_MODES mode, int level) {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (mode != MConstants::GAME_MODES::MODE1) return HuntingScene(mode, holder ? &holder->playerData : nullptr);
  const ZRLevelDetails* details = holder ? holder->LevelDetails(level) : nullptr;
  return details ? std::string(LevelEnvName(details->levelEnv)) : std::string();
}
