#pragma once
// A host over a fresh data folder with a player-data holder as the start-up scene carries it, for the
// tests of the record, the save file and the start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnalyticsEvents.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Device.h"
#include "engine/Storage.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace testing_support {

inline std::vector<DataContainer> Guns(int count) {
  std::vector<DataContainer> guns;
  for (int i = 0; i < count; ++i) {
    guns.push_back({i + 1, "Gun" + std::to_string(i + 1), 100 * i, i > 1, i == 0});
  }
  return guns;
}

class PlayerDataTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    MConstants::ResetToInitialValues();
    engine::Device::Reset();
    engine::Storage::SetDataFolder(folder_.Path());
    previousSink_ = AnalyticsEvents::SetSink([this](std::string_view name) { events_.emplace_back(name); });
  }
  void TearDown() override {
    engine::Storage::SetFileSystem(nullptr);
    engine::Storage::SetDataFolder("");
    AnalyticsEvents::SetSink(previousSink_);
    engine::Device::Reset();
    MConstants::ResetToInitialValues();
  }

  // A holder node as the start-up scene carries it: the defaults component beside the controller.
  PlayerDataController* MakeController(int gunCount = 7) {
    engine::Node* n = Make("PlayerDataController");
    n->SetActive(false);
    auto* defaults = n->AddComponent<PlayerData>();
    defaults->PlayerGold = 250;
    defaults->PlayerCash = 40;
    defaults->gunsItemData = Guns(gunCount);
    defaults->topItemData = {{1, "Jacket", 0, false, true}, {2, "Vest", 300, true, false}};
    defaults->bottomItemData = {{1, "Jeans", 0, false, true}};
    defaults->hatItemData = {{1, "Cap", 0, false, true}};
    defaults->envioronmentList = {{1, 0, false}, {2, 2000, true}};
    auto* controller = n->AddComponent<PlayerDataController>();
    controller->defaultPlayerDataObject = n;
    n->SetActive(true);
    return controller;
  }

  // A second start of the game: a new host over the same data folder.
  PlayerDataController* Restart(int gunCount = 7) {
    NewHost();
    return MakeController(gunCount);
  }
  // A new host with nothing in it, over the same data folder.
  void NewHost() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    log_.Clear();
  }

  std::vector<uint8_t> FileBytes() {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(engine::Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
    return bytes;
  }
  PlayerDataSerializeable FileRecord() {
    auto record = PlayerDataSerializeable::Deserialize(FileBytes());
    EXPECT_TRUE(record.Ok()) << record.Error();
    return record.Ok() ? record.Value() : PlayerDataSerializeable{};
  }
  void WriteFile(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(engine::Storage::ReplaceAtomically(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
  }

  testing_support::TempFolder folder_;
  std::vector<std::string> events_;
  AnalyticsEvents::Sink previousSink_;
};

}  // namespace testing_support
