#pragma once
// The menu scene's rewards: the seven-day daily reward, the timed chest with its reminder, the kill
// goals panel, the trophy tab, the store tab with its free gold, the reward popups, the rate prompt and
// the island entry, added to the "UIScene" the menu content has built.
namespace engine {
class Scene;
}  // namespace engine
class MainMenuManager;

namespace content {

/// Adds the rewards to the built menu scene (its canvas, tabs, popups and header) and ties them to `menu`.
void BuildMenuRewards(engine::Scene& scene, MainMenuManager& menu);

}  // namespace content
