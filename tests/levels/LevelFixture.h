#pragma once
// A host over a fresh data folder with the service objects at hand, a player-data holder template as
// the content registers it, and makers for the in-level HUD and the level manager.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/MConstants.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "services/ServicesFixture.h"

namespace testing_support {

class LevelTest : public ServicesTest {
 protected:
  ~LevelTest() override { engine::Random::ClearInjected(); }

  /// An inactive holder template in the asset scene: the defaults beside the controller.
  engine::Node* HolderTemplate() {
    if (holderTemplate_) return holderTemplate_;
    engine::Node* n = host().AssetScene().CreateNode("PlayerDataController");
    auto* defaults = n->AddComponent<PlayerData>();
    defaults->gunsItemData = {{0, "Rifle", 0, false, true}, {1, "Shotgun", 0, false, false}};
    defaults->topItemData = {{0, "Jacket", 0, false, true}};
    defaults->bottomItemData = {{0, "Pants", 0, false, true}};
    defaults->hatItemData = {{0, "Cap", 0, false, true}};
    defaults->envioronmentList = {{1, 0, false}};
    n->AddComponent<PlayerDataController>()->defaultPlayerDataObject = n;
    holderTemplate_ = n;
    return n;
  }

  /// A HUD with its panels and lines, created (and so reset) at once; `setUp` runs before creation.
  HudMenuManager* MakeHud(const std::function<void(HudMenuManager&)>& setUp = {}) {
    engine::Node* n = Make("HUD");
    n->SetActive(false);
    auto* hud = n->AddComponent<HudMenuManager>();
    hud->playerDataTemplate = HolderTemplate();
    auto panel = [&](const char* name) {
      engine::Node* p = Make(name, n);
      p->SetActive(false);
      return p;
    };
    hud->gameOverMenu = panel("GameOverMenu");
    hud->rewardMenu = panel("RewardMenu");
    hud->pauseGame = panel("PauseMenu");
    hud->okButton = panel("OkButton");
    hud->tempLoading = panel("TempLoading");
    hud->NotificationText = Make("Notification", n)->AddComponent<engine::Label>();
    hud->killCountText = Make("KillCount", n)->AddComponent<engine::Label>();
    if (setUp) setUp(*hud);
    n->SetActive(true);
    return hud;
  }

  /// Level objects under `parent`, inactive, each with a spawn point; nullptr entries stay gaps.
  std::vector<engine::Ref<Level>> MakeLevels(engine::Node& parent, const char* prefix, int count,
                                             std::initializer_list<int> gaps = {}) {
    std::vector<engine::Ref<Level>> levels(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
      if (std::find(gaps.begin(), gaps.end(), n) != gaps.end()) continue;
      engine::Node* node = Make(std::string(prefix) + std::to_string(n), &parent);
      node->SetActive(false);
      auto* level = node->AddComponent<Level>();
      engine::Node* spawn = Make("Spawn", node);
      spawn->transform.SetPosition({static_cast<float>(n), 0, 0});
      level->playerSpwanPoint = spawn;
      levels[static_cast<size_t>(n - 1)] = level;
    }
    return levels;
  }

  /// A level manager over `levels` (campaign), `expert` and `flying` lists, created at once.
  LevelsManager* MakeManager(int levels, int expert = 0, int flying = 0,
                             const std::function<void(LevelsManager&)>& setUp = {}) {
    engine::Node* n = Make("LevelsManager");
    n->SetActive(false);
    auto* manager = n->AddComponent<LevelsManager>();
    manager->Levels = MakeLevels(*n, "Level_", levels);
    manager->expertLevels = MakeLevels(*n, "Expert_", expert);
    manager->flyingLevels = MakeLevels(*n, "Flying_", flying);
    if (setUp) setUp(*manager);
    n->SetActive(true);
    return manager;
  }

  engine::Node* holderTemplate_ = nullptr;
};

}  // namespace testing_support
