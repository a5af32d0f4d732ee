#pragma once
// The template keys the wave spawn points load their enemies by: each campaign scene's level manager
// lists one key per enemy kind, "Enemy_" followed by the kind's name ("Enemy_GANSTER1").
#include <string>

#include "enemies/ZREnemyMain.h"

namespace engine {
class Scene;
}

namespace content {

/// The template key of an enemy kind.
std::string EnemyTemplateKey(ENEMY_AI kind);
/// The weapon an enemy kind carries (its template's default); a spawn point of a normal enemy hands it
/// to the enemy it loads.
WEAPON_TYPES EnemyWeaponOf(ENEMY_AI kind);
/// Gives every level manager of `scene` the template key of each enemy kind, indexed by kind.
void AssignEnemyTemplateKeys(engine::Scene& scene);

}  // namespace content
