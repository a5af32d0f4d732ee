#pragma once
// The campaign levels of an environment scene, built from their plans (CampaignPlan.h): under each
// level object, one wave per planned wave with its cover spot, the way point that leads there, its
// spawn points (named after the enemy kind, "Spawn_GANSTER3_1") with each enemy's cover points and
// beat ("Cover_1", "Patrol_1"), and strike point, chained start to final; a patrolling wave's enemy
// nearest one of the ground's off-mesh links walks over it on his beat; the boss waves also get the
// boss's cover and escape points. BeachSide, City and OilExtraction
// also get their ground: the floor, the obstacles and the off-mesh links the enemies cross them by.
#include <cstdint>

namespace engine {
class Scene;
}
class Level;
enum class LEVEL_ENV : int32_t;

namespace content {

/// Adds the waves of campaign level `levelNumber` under its level object, as its plan says; returns the
/// number of waves built.
int BuildPlannedLevel(engine::Scene& scene, Level& level, int levelNumber);
/// The ground of `env` from its plan (nothing for Desert01, whose ground is laid by hand).
void BuildPlannedGround(engine::Scene& scene, LEVEL_ENV env);
/// Both of the above for every level object of the scene's level manager.
void BuildCampaignLevels(engine::Scene& scene, LEVEL_ENV env);

}  // namespace content
