#pragma once
// The first-person player side of a gameplay scene: a copy of the first-person rig as the scene's one
// player (switched off until the placer puts it at the level's spawn point), the HUD bound to it
// (its camera, player and look; the scope overlay, shown while the zoom is open, with the scope's
// zoom slider) and the touch controls a person plays a hunt with: the fire button (hold to scope, let
// go to shoot, or the cancel button), the look pad, the reload, gun-switch and thermal buttons, the
// walk controls (hidden for the whole level by the sniper mission), and the out-of-ammunition dialog's
// video refill and give-up buttons.
#include <string_view>

namespace engine {
class Scene;
}

namespace content {

/// Name of the rig's copy in the scene (tagged "Player").
inline constexpr std::string_view kFirstPersonPlayerNode = "Player";
/// Name of the touch-control root under the HUD (the level manager's `cfUi`).
inline constexpr std::string_view kFirstPersonControls = "Controls";

/// Builds the side into `scene`, whose HUD and level manager are already there. Every first-person
/// level is a sniper mission: the player shoots from where the level (or a survival walk) puts them.
void BuildFirstPersonPlayerSide(engine::Scene& scene);

}  // namespace content
