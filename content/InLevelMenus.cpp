// The pause panel and the revive offer of the gameplay scenes' HUD (see InLevelMenus.h).
#include "content/InLevelMenus.h"

#include <string>

#include "content/SceneParts.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "levels/PauseMenuManager.h"
#include "levels/ReviveMenuManager.h"

namespace content {
namespace {

using engine::Node;

engine::Button* MenuButton(Node& parent, std::string name, Node& target, std::string method) {
  auto* button = parent.scene()->CreateNode(std::move(name), &parent)->AddComponent<engine::Button>();
  button->AddBinding(&target, std::move(method));
  return button;
}

}  // namespace

void BuildPauseMenu(engine::Scene&, Node& hudRoot, HudMenuManager& hud) {
  Node* root = Panel(hudRoot, "PauseMenu");
  root->AddComponent<PauseMenuManager>();
  Text(*root, "Title", "Paused");
  // Resuming also gives a first-person player back his look and his controls.
  MenuButton(*root, "ResumeButton", *root, "Resume")->AddBinding(&hudRoot, "ResumeGame");
  MenuButton(*root, "HomeButton", *root, "Continue");
  MenuButton(*root, "RetryButton", *root, "Retry");
  hud.pauseGame = root;
}

void BuildReviveMenu(engine::Scene&, Node& hudRoot, HudMenuManager& hud) {
  Node* root = Panel(hudRoot, "ReviveMenu");
  root->AddComponent<ReviveMenuManager>();
  Text(*root, "Offer", "Watch a video to play on?");
  hud.reviveMenu = root;
  Node* levelEnd = hud.gameOverMenu.Get();
  auto* menu = levelEnd ? levelEnd->GetComponent<GameOverMenuManager>() : nullptr;
  if (!menu) {
    engine::Log::Error("BuildReviveMenu: the HUD has no level-end menu to revive from");
    return;
  }
  // Accepting closes the offer and plays the revive video; declining closes it and the level ends.
  MenuButton(*root, "AcceptButton", *root, "YesRevive")->AddBinding(levelEnd, "OnRevive");
  MenuButton(*root, "DeclineButton", *root, "NoRevive");
  // The loss panel's revive button opens the offer instead of playing the video at once.
  Node* fail = menu->FailUI.Get();
  Node* reviveButton = fail ? fail->Find("ReviveButton") : nullptr;
  auto* button = reviveButton ? reviveButton->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::Log::Error("BuildReviveMenu: the loss panel has no revive button");
    return;
  }
  auto* opener = reviveButton->AddComponent<engine::ActiveSwitch>();
  opener->target = root;
  button->onClick.RemoveAllBindings();
  button->AddBinding(reviveButton, "Show");
}

}  // namespace content
