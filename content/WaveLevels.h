#pragma once
// The wave levels of "Desert01": each campaign level object of the scene gets two waves, each with a
// cover spot, the way points that lead there from the level's spawn point (or the previous cover) and
// its spawn points; the scene gets the player side of the wave levels (power-up buttons, health, level
// line, hints, strike rigs), wired to the player rig's walker, weapons, crosshair and camera. The rig
// template gets its cover walker from here.
#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Level;

namespace content {

struct PlayerRigParts;

/// Waves of one campaign level.
inline constexpr int kWavesPerLevel = 2;
/// Spawn points of each wave, by wave; their names carry the enemy kind ("Spawn_GANSTER1_0").
inline constexpr int kSpawnPointsPerWave = 2;

/// Adds the cover walker to a built rig body, wired to the rig's inputs, mover, camera and IK.
void AttachCoverWalker(PlayerRigParts& rig);
/// Adds the waves of campaign level `levelNumber` under its level object.
void BuildWaveLevel(engine::Scene& scene, Level& level, int levelNumber);
/// Adds the player side of the wave levels to the scene, wired to the rig the scene holds (if any).
void BuildWavePlayerSide(engine::Scene& scene);
/// Everything above for the campaign scene "Desert01": call once its level objects and rig exist.
void BuildDesert01Waves(engine::Scene& scene);

}  // namespace content
