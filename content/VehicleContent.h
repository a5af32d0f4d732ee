#pragma once
// The props and vehicles of the campaign waves (planned in PlanWaveProps): hurdle markers and barrels
// by the lanes, the jeeps and tanks that drive up with riders once the player has taken a wave's
// cover, and the jeep gunners that drive across behind a wave.
#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class ZRWave;

namespace content {

struct PlannedWave;

/// The message a campaign jeep (or tank) shows on the wave line as it comes.
inline constexpr const char* kJeepMessage = "Enemy jeep incoming!";
inline constexpr const char* kTankMessage = "Enemy tank incoming!";

/// Builds the props and vehicles of `planned` under its wave; `origin` and `facing` are the level's
/// frame (its spawn pose on the floor).
void BuildWaveProps(engine::Scene& scene, engine::Node& waveNode, ZRWave& wave, const PlannedWave& planned,
                    engine::Vec3 origin, engine::Quat facing);
/// Gives every level manager of `scene` the hurdle templates its markers pick from.
void AssignHurdleTemplates(engine::Scene& scene);

}  // namespace content
