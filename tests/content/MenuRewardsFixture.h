#pragma once
// The fixture of the menu rewards' scenario tests: the service objects as the start-up makes them, the
// date pinned, and the real menu scene "UIScene" loaded, with taps by node path.
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "core/PlayerDataController.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/platform/AdsKit.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "services/ServicesBootstrap.h"
#include "support/AnalyticsLines.h"

namespace testing_support {

class MenuRewardsTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    host().clock().PinDate(start_);
    ServicesBootstrap::Ensure();
    Frames(1);
    host().System<engine::AnalyticsService>().WaitForDependencyCheck();
    Frames(1);
  }

  /// Loads the menu scene (again) and lets it start; `at` pins the date first.
  void EnterMenu() { host().LoadSceneNow("UIScene"); Frames(2); }
  void EnterMenuAt(engine::DateTime at) {
    host().clock().PinDate(at);
    EnterMenu();
  }
  bool Tap(const std::string& path) { return engine::Ui::ClickByPath(path) == engine::ClickResult::Clicked; }
  bool Shown(const std::string& path) {
    engine::Node* n = engine::Ui::FindByPath(path);
    return n && n->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    engine::Node* n = engine::Ui::FindByPath(path);
    auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : std::string("<no label at ") + path + ">";
  }
  PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }
  PlayerDataSerializeable FileRecord() {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(engine::Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
    auto r = PlayerDataSerializeable::Deserialize(bytes);
    EXPECT_TRUE(r.Ok());
    return r.Ok() ? std::move(r).Value() : PlayerDataSerializeable{};
  }
  engine::KeyValueStore& store() { return engine::KeyValueStore::Instance(); }
  /// What another connection reads: only what reached the file.
  int32_t FileInt(const std::string& key) { return engine::KeyValueStore(store().Path()).GetInt(key); }
  engine::AdsKit& ads() { return host().System<engine::AdsKit>(); }
  /// Waits for a rewarded video to be ready, then taps `path` and lets the video play out.
  void TapForVideo(const std::string& path, const char* outcome = "earned") {
    ASSERT_TRUE(RunUntil([&] { return ads().IsRewardedReady(); }, 5));
    ads().SetNextRewardedOutcome(outcome);
    ASSERT_TRUE(Tap(path)) << path;
    ASSERT_TRUE(ads().showingFullscreen()) << "a video plays";
    ASSERT_TRUE(RunUntil([&] { return !ads().showingFullscreen(); }, 10));
    Frames(2);
  }
  static int Count(const std::string& event) {
    int n = 0;
    for (const std::string& line : AnalyticsLines()) n += line == EventLine(event);
    return n;
  }

  engine::DateTime start_{2024, 3, 1, 12, 0, 0};
};

}  // namespace testing_support
