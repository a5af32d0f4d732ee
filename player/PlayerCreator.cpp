#include "player/PlayerCreator.h"

#include "core/MConstants.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"

namespace {

using Mode = MConstants::GAME_MODES;

engine::Node* SurvivalSpawnPoint() {
  SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get();
  if (!survival || survival->survivalLevels.empty()) return nullptr;
  SurvivalLevel* first = survival->survivalLevels.front().Get();
  return first ? first->playerSpawnPoint.Get() : nullptr;
}

}  // namespace

engine::Quat PlayerCreator::YawOnly(const engine::Quat& rotation) {
  engine::Quat yaw{0, rotation.y, 0, rotation.w};
  // A rotation of exactly half a turn about a level axis has no yaw part to keep.
  if (yaw.y == 0 && yaw.w == 0) return engine::Quat::Identity();
  return yaw.Normalized();
}

void PlayerCreator::Spawn() {
  if (MConstants::CurrentLevelNumber > MConstants::MAX_LEVELS) MConstants::CurrentLevelNumber = MConstants::MAX_LEVELS;
  const bool survival = MConstants::CurrentGameMode == Mode::SURVIVAL_MODE;
  LevelsManager* manager = LevelsManager::instance.Get();
  // The level manager has picked the level (falling back when the number has none), so its pick is
  // the level of every mode here: flying, expert and the current level alike.
  Level* level = manager ? manager->PlayedLevel() : nullptr;
  engine::Node* spawn = survival ? SurvivalSpawnPoint() : (level ? level->playerSpwanPoint.Get() : nullptr);

  engine::Node* rig = selectablePlayer.Get();
  if (!rig) {
    engine::Log::Error("PlayerCreator: no player rig to place");
    return;
  }
  if (spawn) {
    lastKnownPos = spawn->transform.position();
    lastKnownRot = YawOnly(spawn->transform.rotation());
    rig->transform.SetPositionAndRotation(lastKnownPos, lastKnownRot);
  } else {
    engine::Log::Error("PlayerCreator: no spawn point for level ", MConstants::CurrentLevelNumber,
                       "; the player stays where the scene put it");
  }
  rig->SetActive(true);
  if (survival || !manager) return;
  manager->player = rig;
  if (level) {
    if (engine::Node* lookAt = level->playerLookAtPosition.Get()) rig->transform.LookAt(lookAt->transform.position());
  }
}
