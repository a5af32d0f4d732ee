#pragma once
// The hunting scenes ("HuntingEnv_Green", "DeadLand", "DeadLandNight", "Island", "IslandNight",
// "UnderWater") and the dinosaur levels of the campaign scenes.
#include <cstdint>
#include <string_view>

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

/// Name of the node the hunting scenes' player placer puts at the level's spawn point. It stands in
/// for the first-person rig until the rig's template is placed in its stead.
inline constexpr std::string_view kHuntingPlayerNode = "Player";

}  // namespace content
