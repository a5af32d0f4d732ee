#include "menus/ZRRewardManager.h"

#include "core/MConstants.h"
#include "engine/KeyValueStore.h"

std::string ZRRewardManager::KillCountKey(ENEMY_AI targetAnimal) {
  return MConstants::KillCount + std::string(EnemyKindName(targetAnimal));
}

void ZRRewardManager::SetKillCount(ENEMY_AI targetAnimal) {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  const std::string key = KillCountKey(targetAnimal);
  store.SetInt(key, store.GetInt(key) + 1);
  store.Save();
}
