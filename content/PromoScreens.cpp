/*
 * Assembles the menu's cross-promotion controls from nodes, components and button bindings that
 * name their handler as a string. A binding must point at the node carrying the component with
 * that handler, which is often the panel and not the button. The list of games is read from the
 * promo template, so the pictures and the more-games buttons follow that holder's order. Both
 * panels start hidden, and each is built before its opener because the opener needs the panel's
 * pointer.
 */
#include "content/PromoScreens.h"

#include <string>

#include "content/SceneParts.h"
#include "engine/Assets.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "services/CrossPromotion.h"
#include "services/MoreGames.h"
#include "services/PromoButton.h"
#include "services/PromoClickController.h"
#include "services/PromoController.h"
#include "services/ServicesBootstrap.h"

namespace content {
namespace {

using engine::Node;

Node* Box(Node& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at, bool shown = true) {
  Node* n = Panel(parent, name, shown);
  auto& rect = engine::UiRect::Of(*n);
  rect.sizeDelta = size;
  rect.anchoredPosition = at;
  return n;
}

// With a null `target` the button gets no binding, and the caller adds its own; Opener and the
// more-games close button rely on this.
engine::Button* Tap(Node& parent, const std::string& name, Node* target, const std::string& method,
                    engine::MethodArg arg = {}, engine::Vec2 at = {}) {
  Node* n = Box(parent, name, {180, 80}, at);
  n->AddComponent<engine::Image>();
  auto* button = n->AddComponent<engine::Button>();
  if (target) button->AddBinding(target, method, std::move(arg));
  return button;
}

// A main-menu button that shows `panel`.
void Opener(Node& mainMenu, const std::string& name, Node* panel, engine::Vec2 at) {
  engine::Button* b = Tap(mainMenu, name, nullptr, {}, {}, at);
  // The switch sits on the button but acts on the panel, so the binding goes to the button's own
  // node and can only be added once that node exists.
  auto* show = b->node().AddComponent<engine::ActiveSwitch>();
  show->target = panel;
  b->AddBinding(&b->node(), "Show");
}

}  // namespace

void BuildPromoScreens(Node& canvas, Node& mainMenu) {
  // The promoted games' pictures, by promo entry Id - 1, as the promo holder lists them.
  const Node* holders = engine::Assets::Template(ServicesBootstrap::kPromoTemplate);
  // If the template or its controller is absent, `games` is null: the controls are still built,
  // but without promo pictures or game buttons.
  const PromoController* games = holders ? holders->GetComponent<PromoController>() : nullptr;

  Node* promoButton = Box(mainMenu, "PromoButton", {200, 200}, {760, 280});
  auto* promo = promoButton->AddComponent<PromoButton>();
  promo->myIconImage = promoButton->AddComponent<engine::Image>();
  promo->button = promoButton->AddComponent<engine::Button>();

  Node* promoClick = Box(mainMenu, "PromoClick", {300, 150}, {760, 60});
  auto* click = promoClick->AddComponent<PromoClickController>();
  Node* image = Box(*promoClick, "PromoImage", {300, 150}, {});
  click->promoImage = image->AddComponent<engine::Image>();
  image->AddComponent<engine::Button>()->AddBinding(promoClick, "PromoteGame");
  if (games) {
    // Each game adds exactly one picture, wide or square, so index Id - 1 stays valid for games
    // without a wide one.
    for (const AdsList& g : games->adsList) click->promoSpriteList.push_back(g.RectangleIcon ? g.RectangleIcon : g.Icon);
  }

  Node* panel = Box(canvas, "CrossPromotion", {900, 600}, {}, false);
  auto* cross = panel->AddComponent<CrossPromotion>();
  cross->myIconImage = Box(*panel, "Icon", {256, 256}, {-250, 60})->AddComponent<engine::Image>();
  cross->rectangleImage = Box(*panel, "Wide", {600, 300}, {150, 60})->AddComponent<engine::Image>();
  cross->gameName = Text(*panel, "Name");
  cross->punchLine = Text(*panel, "PunchLine");
  cross->rating = Text(*panel, "Rating");
  Tap(*panel, "InstallButton", panel, "OnInstallClick", {}, {-150, -220});
  Tap(*panel, "CloseButton", panel, "OnClose", {}, {150, -220});
  Opener(mainMenu, "CrossPromoButton", panel, {760, -140});

  Node* more = Box(canvas, "MoreGamesPanel", {900, 700}, {}, false);
  more->AddComponent<MoreGames>();
  if (games) {
    // Three games land at 200, 90 and -20. A fifth would land at -240 and overlap the close button
    // at -280, as both are 80 high.
    float y = 200;
    for (const AdsList& g : games->adsList) {
      Tap(*more, g.Name, more, "oNMoreGames", g.BundleId, {0, y});
      y -= 110;
    }
  }
  engine::Button* close = Tap(*more, "CloseButton", nullptr, {}, {}, {0, -280});
  auto* hide = close->node().AddComponent<engine::ActiveSwitch>();
  hide->target = more;
  close->AddBinding(&close->node(), "Hide");
  Opener(mainMenu, "MoreGamesButton", more, {760, -260});
}

}  // namespace content
