#pragma once
// The menu scene's cross-promotion: the promo button and the promo image on the main menu, the promo
// panel and the more-games panel, each opened from a main-menu button.
namespace engine {
class Node;
}

namespace content {

/// Adds the promo controls under `mainMenu` and the two panels under `canvas`.
void BuildPromoScreens(engine::Node& canvas, engine::Node& mainMenu);

}  // namespace content
