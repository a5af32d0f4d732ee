/*
 * Checks how the low memory handler reacts along its two paths: its own watch, which looks every
 * ten seconds, and the warnings raised by the device. Free memory is the device's total less what
 * the host has reserved, and 150 MB counts as short while 300 MB does not. Both paths unload
 * unused assets and drop the quality when memory is short, but the warnings are also counted and
 * reported, and a later one can send the player to UIScene.
 */
#include "core/ZRLowMemoryHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnalyticsEvents.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/rendering/QualitySettings.h"
#include "support/EngineFixture.h"

namespace {

using engine::Device;
using engine::QualitySettings;

constexpr int64_t kMB = 1048576;

class LowMemory : public testing_support::EngineTest {
 protected:
  // The sink collects event names in events_, and the earlier sink is kept to be put back. UIScene
  // is registered because the handler loads it by name when it leaves the level.
  LowMemory() {
    Device::Reset();
    previous_ = AnalyticsEvents::SetSink([this](std::string_view name) { events_.emplace_back(name); });
    engine::SceneRegistry::Register("UIScene", [](engine::Scene& s) { s.CreateNode("Menu"); });
    engine::SceneRegistry::Register("Level", [](engine::Scene& s) { s.CreateNode("Ground"); });
    host().LoadSceneNow("Level");
  }
  // The sink's lambda holds this fixture's pointer, so it has to be taken out before the fixture
  // is gone.
  ~LowMemory() override {
    AnalyticsEvents::SetSink(previous_);
    Device::Reset();
  }
  /// A device of `totalMB` on which the host has reserved `reservedMB`.
  static void Device_(int totalMB, int64_t reservedMB) {
    engine::DeviceProfile p;
    p.systemMemoryMB = totalMB;
    Device::SetProfile(p);
    Device::SetMemoryUse(reservedMB * kMB, -1);
  }
  ZRLowMemoryHandler* MakeGuard() {
    auto* guard = Make("LowMemoryHandler")->AddComponent<ZRLowMemoryHandler>();
    overlay_ = Make("TempLoading");
    overlay_->SetActive(false);
    guard->loadingOverlay = overlay_;
    Frames(1);  // registers with the warning and starts the watch
    return guard;
  }

  std::vector<std::string> events_;
  AnalyticsEvents::Sink previous_;
  engine::Node* overlay_ = nullptr;
};

TEST_F(LowMemory, TheWatchCleansUpAndDropsToTheLowestQualityEveryTenSecondsWhileMemoryIsShort) {
  Device_(3000, 2850);  // 150 MB free
  // Starts from level 5, so that the drop to 0 can be seen.
  QualitySettings::SetQualityLevel(5);
  MakeGuard();
  const int unloads = engine::Assets::UnloadUnusedCount();
  // The first look falls between 9.9 and 10.1 seconds, and ten more seconds bring the second one.
  Seconds(9.9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  Seconds(0.2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_TRUE(QualitySettings::LastAppliedExpensiveChanges());
  EXPECT_EQ(engine::Assets::UnloadUnusedCount(), unloads + 1);
  EXPECT_EQ(log_.Count("LOM.. ShouldExitToMainMenu"), 1);
  Seconds(10);
  EXPECT_EQ(engine::Assets::UnloadUnusedCount(), unloads + 2);

  Device_(3000, 2700);  // 300 MB free: the watch leaves things be
  Seconds(10);
  EXPECT_EQ(engine::Assets::UnloadUnusedCount(), unloads + 2);
  EXPECT_TRUE(events_.empty()) << "the watch reports nothing";
}

TEST_F(LowMemory, EachWarningIsReportedWithTheReservedMegabytesAndOnlyALaterShortOneLeavesTheLevel) {
  struct Case {
    const char* what;
    int64_t reservedMB;  // on a 3000 MB device
    int warnings;
    int quality;
    bool leaves;
  };
  // The second row differs from the first by one warning and is the one that leaves. In the third
  // row, three warnings still clean up, but with 300 MB free the quality stays at 5 and the level
  // stays loaded.
  for (const Case& c : {Case{"first warning, 150 MB free", 2850, 1, 0, false},
                        Case{"second warning, 150 MB free", 2850, 2, 0, true},
                        Case{"warnings with 300 MB free", 2700, 3, 5, false}}) {
    SCOPED_TRACE(c.what);
    events_.clear();
    host().LoadSceneNow("Level");
    Device_(3000, c.reservedMB);
    QualitySettings::SetQualityLevel(5);
    ZRLowMemoryHandler* guard = MakeGuard();
    const int unloads = engine::Assets::UnloadUnusedCount();
    for (int i = 0; i < c.warnings; ++i) Device::RaiseLowMemory();
    EXPECT_EQ(guard->count, c.warnings);
    EXPECT_EQ(engine::Assets::UnloadUnusedCount(), unloads + c.warnings) << "every warning cleans up";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
    // The same name is expected once per warning: two warnings at 2850 MB reserved give LOM2850MB
    // twice.
    EXPECT_EQ(events_, std::vector<std::string>(static_cast<size_t>(c.warnings), "LOM" + std::to_string(c.reservedMB) + "MB"));
    // The overlay is up as soon as the warning has been handled, while the change of scene is
    // looked for some frames later.
    EXPECT_EQ(overlay_->activeSelf(), c.leaves);
    Frames(5);
    EXPECT_EQ(host().ActiveScene().name(), c.leaves ? "UIScene" : "Level");
  }
}

TEST_F(LowMemory, ADeviceSettingRaisesTheWarningAtItsTimeAndAGuardThatIsGoneNoLongerHearsIt) {
  engine::DeviceProfile p;
  p.systemMemoryMB = 3000;
  // Warnings are due at 2 and 4 seconds. The first falls between the checks at 1.9 and 2.1; the
  // second falls within the last 2.5 seconds, when the guard is already off.
  p.values["memory.low_warning_at"] = "2, 4";
  p.values["memory.reserved_mb"] = "2850";
  Device::SetProfile(p);
  ZRLowMemoryHandler* guard = MakeGuard();
  Seconds(1.9);
  EXPECT_EQ(guard->count, 0);
  Seconds(0.2);
  EXPECT_EQ(guard->count, 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"LOM2850MB"}));
  guard->node().SetActive(false);
  Seconds(2.5);
  EXPECT_EQ(guard->count, 1) << "the switched-off guard took its handler away";
}

TEST(LowMemoryDevice, UnderTwoGigabytesIsALowEndDevice) {
  // 2047 and 2048 are the two sides of the limit: exactly 2048 MB is no longer low end.
  for (const auto& [mb, low] : {std::pair{2047, true}, std::pair{2048, false}}) {
    engine::DeviceProfile p;
    p.systemMemoryMB = mb;
    Device::SetProfile(p);
    EXPECT_EQ(ZRLowMemoryHandler::IsLowEndDevice(), low) << mb;
  }
  Device::Reset();
}

}  // namespace
