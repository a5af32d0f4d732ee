#pragma once
// The campaign environment scenes ("Desert01", "BeachSide", "City", "OilExtraction").
#include <cstdint>

namespace engine {
class Scene;
}
enum class LEVEL_ENV : int32_t;

namespace content {

/// What every campaign scene holds before its levels get their waves: the in-level HUD, the level
/// manager with one level object per campaign level sent to the scene, the effect pool and the player
/// rig with its placer.
void BuildCampaignSceneBase(engine::Scene& scene, LEVEL_ENV env);

}  // namespace content
