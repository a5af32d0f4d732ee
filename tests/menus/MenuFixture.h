#pragma once
// A host over a fresh data folder with a fixed date, a player-data holder holding 60 campaign levels
// (chapter c in environment c mod 4), and makers for the menu parts, each built inactive, given its
// scene references and then switched on, as a scene carries it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MConstants.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/DateTime.h"
#include "menus/MainMenuManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace testing_support {

class MenuTest : public EngineTest {
 protected:
  explicit MenuTest(engine::EngineSettings settings = {}) : EngineTest(settings) {
    MConstants::ResetToInitialValues();
    engine::Device::Reset();
    engine::Storage::SetDataFolder(folder_.Path());
    engine::KeyValueStore::CloseInstance();
    SetNow(now_);
    engine::Random::Seed(7);
    // The scenes the play paths load; each build is counted.
    Loads().clear();
    for (const char* name : {"Desert01", "BeachSide", "City", "OilExtraction", "HuntingEnv_Green", "DeadLand",
                             "Island", "Survival"}) {
      engine::SceneRegistry::Register(name, [name](engine::Scene&) { Loads().push_back(name); });
    }
  }
  ~MenuTest() override {
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
    engine::Device::Reset();
    MConstants::ResetToInitialValues();
  }

  engine::KeyValueStore& store() { return engine::KeyValueStore::Instance(); }
  /// Pins the host's date: it reads `date` now and moves on with the frames.
  void SetNow(engine::DateTime date) {
    now_ = date;
    host().clock().PinDate(date);
  }

  /// The player-data holder (it loads, or makes and saves, the record as it is created).
  PlayerDataController& MakeHolder() {
    engine::Node* n = Make("PlayerDataController");
    n->SetActive(false);
    n->AddComponent<PlayerData>();
    auto* holder = n->AddComponent<PlayerDataController>();
    holder->defaultPlayerDataObject = n;
    for (int level = 1; level <= 60; ++level) {
      ZRLevelDetails d;
      d.levelEnv = static_cast<LEVEL_ENV>((level - 1) / 10 % kLevelEnvCount);
      d.menuLevelSprite = "Card" + std::to_string(level);
      holder->levelDetails.push_back(d);
    }
    holder->tempLevelIcons = {"IconA", "IconB"};
    n->SetActive(true);
    return *holder;
  }
  PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }

  /// A manager with the four menus, every popup and `tabs` tab panels, all under one root.
  MainMenuManager& MakeManager(int tabs = 3) {
    engine::Node* root = Make("Menu");
    root->SetActive(false);
    auto* menu = root->AddComponent<MainMenuManager>();
    for (int i = 0; i < kMenuCount; ++i) {
      engine::Node* m = Make(std::string(MenuName(static_cast<MenuNames>(i))), root);
      m->SetActive(i == 0);  // the scene shows the main menu only
      menu->menusList.emplace_back(m);
    }
    for (int i = 0; i < kSubMenuCount; ++i) {
      engine::Node* popup = Make(std::string(SubMenuName(static_cast<SubMenuNames>(i))), root);
      popup->SetActive(false);
      menu->subMenusList.emplace_back(popup);
    }
    for (int i = 0; i < tabs; ++i) menu->MainTabsList.emplace_back(Make("Tab" + std::to_string(i), root));
    root->SetActive(true);
    return *menu;
  }
  /// The names of the visible menus and popups of `menu`.
  static std::vector<std::string> Visible(const MainMenuManager& menu) {
    std::vector<std::string> out;
    for (const auto* list : {&menu.menusList, &menu.subMenusList}) {
      for (const auto& n : *list) {
        if (n && n->activeSelf()) out.push_back(n->name);
      }
    }
    return out;
  }

  TempFolder folder_{"ombrelux-menus"};
  engine::DateTime now_{2024, 3, 1, 12, 0, 0};
  /// The scenes built so far, in order.
  static std::vector<std::string>& Loads() {
    static std::vector<std::string> loads;
    return loads;
  }
};

}  // namespace testing_support
