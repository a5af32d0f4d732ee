#pragma once
// The level-end menu of the gameplay scenes (with the reward gauge), the win reward panel shown
// before it after a win, and the last-bullet camera template the third-person weapons copy.
#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class GameOverMenuManager;
class HudMenuManager;
class ZRGORewardManager;

namespace content {

/// Template key of the last-bullet camera (what the HUD's `LastBulletTemplate` holds).
inline constexpr std::string_view kLastBulletTemplate = "LastBulletCamera";
/// Bullet, spark and gun variants of the last-bullet camera: one per third-person weapon index.
inline constexpr int kLastBulletVariants = 9;

/// Builds the inactive level-end menu under `hudRoot` with its panels, labels, bars, popups, gold
/// counter, reward gauge and the three bottle boards, and makes it the HUD's `gameOverMenu`.
GameOverMenuManager* BuildLevelEndMenu(engine::Scene& scene, engine::Node& hudRoot, HudMenuManager& hud);
/// Builds the inactive win reward panel under `hudRoot` (the item rewards a run of wins earns, its
/// pictures, the offer with its claim and give-up buttons) and makes it the HUD's `rewardMenu`.
ZRGORewardManager* BuildWinRewardPanel(engine::Scene& scene, engine::Node& hudRoot, HudMenuManager& hud);
/// Fills `root` with the last-bullet camera: a LookAt root whose inactive bullet carries movebullet,
/// its camera with the zoom-out clip, the blood effect and the per-weapon variants.
void BuildLastBulletCamera(engine::Node& root);

}  // namespace content
