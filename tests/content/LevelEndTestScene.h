#pragma once
// A gameplay scene with only the HUD (its loading overlay and no-video popup) and the level-end menu as
// the content builds them; a win opens the level-end menu straight away, without the item reward panel.
#include "content/LevelEndContent.h"
#include "content/StartupScene.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "levels/HudMenuManager.h"

namespace testing_support {

inline void BuildLevelEndTestScene(engine::Scene& scene) {
  engine::Node* root = scene.CreateNode("HUD");
  root->AddComponent<engine::AudioSource>()->playOnEnable = false;
  auto* hud = root->AddComponent<HudMenuManager>();
  hud->playerDataTemplate = engine::Assets::Template(content::kPlayerDataTemplate);
  hud->loading = scene.CreateNode("Loading", root);
  hud->loading->SetActive(false);
  hud->noVideoPopup = scene.CreateNode("NoVideo", root);
  hud->noVideoPopup->SetActive(false);
  content::BuildLevelEndMenu(scene, *root, *hud);
  hud->rewardMenu = hud->gameOverMenu;
}

}  // namespace testing_support
