#pragma once
// Hand-made waves for the stand-in scenarios: each campaign level object of a scene gets two waves
// straight ahead of its spawn point, each with a cover spot, the way point that leads there from the
// spawn point (or the previous cover) and two spawn points named after their enemy kind
// ("Spawn_GANSTER1_0"); the scene also gets the player side of the wave levels.
namespace engine {
class Scene;
}  // namespace engine
class Level;

namespace testing_support {

/// Waves of one stand-in level.
inline constexpr int kStandInWaves = 2;
/// Spawn points of each stand-in wave.
inline constexpr int kStandInSpawnPoints = 2;

/// Adds the stand-in waves of campaign level `levelNumber` under its level object.
void BuildStandInLevel(engine::Scene& scene, Level& level, int levelNumber);
/// Stand-in waves for every level object of the scene's level manager, then the wave player side.
void BuildStandInWaves(engine::Scene& scene);

}  // namespace testing_support
