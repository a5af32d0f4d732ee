#pragma once
// The fixture of the content tests: a host with the game's scenes and templates registered, a fresh
// data folder for the record and preferences, and the game-wide flags, the preference store and the
// device profile reset before and after each test.
#include "content/Content.h"
#include "core/MConstants.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace testing_support {

class ContentTest : public EngineTest {
 protected:
  void SetUp() override {
    MConstants::ResetToInitialValues();
    engine::Device::Reset();
    engine::Storage::SetDataFolder(folder_.Path());
    engine::KeyValueStore::CloseInstance();
    content::RegisterContent();
  }
  void TearDown() override {
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
    engine::Device::Reset();
    MConstants::ResetToInitialValues();
  }

  TempFolder folder_;
};

}  // namespace testing_support
