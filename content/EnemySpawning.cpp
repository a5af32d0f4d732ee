/*
 * Derives enemy template keys in one place, so the managers' lists match the keys the templates
 * register under.
 */
#include "content/EnemySpawning.h"

#include <vector>

#include "engine/Scene.h"
#include "levels/LevelsManager.h"

namespace content {

std::string EnemyTemplateKey(ENEMY_AI kind) { return "Enemy_" + std::string(EnemyKindName(kind)); }

void AssignEnemyTemplateKeys(engine::Scene& scene) {
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  for (LevelsManager* manager : managers) {
    // Clearing first keeps index equal to kind when this runs again.
    manager->targetEnemyTemplates.clear();
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
      manager->targetEnemyTemplates.push_back(EnemyTemplateKey(static_cast<ENEMY_AI>(kind)));
    }
  }
}

}  // namespace content
