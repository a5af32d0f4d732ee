#pragma once
// The hunting scenes ("HuntingEnv_Green", "DeadLand", "DeadLandNight", "Island", "IslandNight",
// "UnderWater") and the dinosaur levels of the campaign scenes.
#include <cstdint>

namespace engine {
class Scene;
}
enum class LEVEL_ENV : int32_t;

namespace content {

/// The campaign scene that dinosaur level `level` is played in.
LEVEL_ENV DinoLevelEnv(int level);
/// Adds the dinosaur levels of `env` to the expert list of the scene's level manager, each with its
/// own briefing and clock (the campaign HUD has none).
void BuildDinoLevels(engine::Scene& scene, LEVEL_ENV env);

}  // namespace content
