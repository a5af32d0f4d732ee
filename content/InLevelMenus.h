#pragma once
// The pause panel and the revive offer of the gameplay scenes' HUD.
namespace engine {
class Node;
class Scene;
}  // namespace engine
class HudMenuManager;

namespace content {

/// Builds the inactive pause panel under `hudRoot` (resume, leave for the menu scene, retry) and makes
/// it the HUD's `pauseGame`; the HUD's pause button opens it.
void BuildPauseMenu(engine::Scene& scene, engine::Node& hudRoot, HudMenuManager& hud);
/// Builds the inactive revive offer under `hudRoot` and makes it the HUD's `reviveMenu`: the loss
/// panel's revive button opens it, its accept button plays the level-end menu's revive video and its
/// decline button goes back to the level-end menu. Needs the level-end menu built first.
void BuildReviveMenu(engine::Scene& scene, engine::Node& hudRoot, HudMenuManager& hud);

}  // namespace content
