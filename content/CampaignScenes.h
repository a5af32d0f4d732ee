#pragma once
// The campaign environment scenes ("Desert01", "BeachSide", "City", "OilExtraction").
#include <cstdint>

namespace engine {
class Scene;
}
enum class LEVEL_ENV : int32_t;
class HudMenuManager;

namespace content {

/// The in-level HUD of the gameplay scenes: its panels, labels and images and the level-end menu.
HudMenuManager* BuildGameplayHud(engine::Scene& scene);
/// The pool of the impact effects the weapons and the player side use.
void BuildEffectPool(engine::Scene& scene);

/// What every campaign scene holds before its levels get their waves: the in-level HUD, the level
/// manager with one level object per campaign level sent to the scene, the effect pool and the player
/// rig with its placer.
void BuildCampaignSceneBase(engine::Scene& scene, LEVEL_ENV env);

}  // namespace content
