/*
 * Exercises the Device facade: loading a profile from a text file, low memory warnings, memory
 * figures, and the actions a game asks of its platform. Device is reached through static calls, so
 * both fixtures reset it before and after each test to keep state from leaking. The profile tests
 * write a small file, load it and read the profile back; a load returns nothing on success and an
 * error text otherwise.
 */
#include "engine/Device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using engine::Device;
using engine::NetworkReachability;

class DeviceFile : public ::testing::Test {
 protected:
  void SetUp() override { Device::Reset(); }
  void TearDown() override { Device::Reset(); }

  std::string Write(const std::string& text) {
    const std::string path = folder_.File("device.cfg");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Each call overwrites the same file.
    std::ofstream(path) << text;
    return path;
  }

  testing_support::TempFolder folder_;
};

TEST_F(DeviceFile, ReadsEveryKnownKeyAndKeepsDottedKeysForKits) {
  const auto path = Write(
      "# a small phone\n"
      "memory_mb = 3999\n"
      "graphics_memory_mb=512\n"
      "os = Android OS 10 / API-29   # old\n"
      "model = Test Phone\n"
      "battery = 0.25\n"
      "reachability = carrier\n"
      "app_version = 2.3\n"
      "ads.fill = 0.5\n"
      "\n");
  // An empty optional means success. The file also shows that spaces around keys and values are
  // dropped and that a # after a value starts a comment.
  ASSERT_EQ(Device::LoadProfile(path), std::nullopt);
  const auto& p = Device::Profile();
  EXPECT_EQ(p.systemMemoryMB, 3999);
  EXPECT_EQ(p.graphicsMemoryMB, 512);
  EXPECT_EQ(p.operatingSystem, "Android OS 10 / API-29");
  EXPECT_EQ(p.deviceModel, "Test Phone");
  EXPECT_FLOAT_EQ(p.batteryLevel, 0.25f);
  EXPECT_EQ(p.reachability, NetworkReachability::ReachableViaCarrier);
  EXPECT_EQ(p.appVersion, "2.3");
  EXPECT_EQ(p.Value("ads.fill"), "0.5");
  // Known keys can be read as raw text as well as through their typed fields. An absent key gives
  // the fallback passed in.
  EXPECT_EQ(p.Value("memory_mb"), "3999");
  EXPECT_EQ(p.Value("ads.delay", "1"), "1");
}

TEST_F(DeviceFile, KeysNotInTheFileKeepTheirDefaults) {
  ASSERT_EQ(Device::LoadProfile(Write("reachability = none\n")), std::nullopt);
  EXPECT_EQ(Device::Profile().systemMemoryMB, 6144);
  EXPECT_EQ(Device::Profile().operatingSystem, "Android OS 13 / API-33");
  EXPECT_EQ(Device::Profile().reachability, NetworkReachability::NotReachable);
}

TEST_F(DeviceFile, BadLinesNameTheFileAndLineAndLeaveTheProfileAlone) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"memory_mb = lots\n", "memory_mb needs a whole number"},
      {"memory_mb = 0\n", "memory_mb needs a whole number"},
      {"memory_mb = 99999999999\n", "memory_mb needs a whole number"},
      {"battery = 1.5\n", "battery needs a number from 0 to 1"},
      {"reachability = wifi\n", "reachability is none, carrier or lan"},
      {"memroy_mb = 100\n", "unknown key 'memroy_mb'"},
      {"just some words\n", "expected 'key = value'"},
      {" = 3\n", "missing key"},
  };
  for (const auto& c : cases) {
    Device::ResetProfile();
    const auto path = Write(std::string("# first line\nmodel = X\n") + c.text);
    const auto error = Device::LoadProfile(path);
    ASSERT_TRUE(error.has_value()) << c.text;
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(error->rfind(path + ":3: ", 0), 0u) << *error;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    EXPECT_EQ(Device::Profile().deviceModel, "") << "a bad file must not change the profile";
  }
  const auto missing = Device::LoadProfile(folder_.File("absent.cfg"));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->rfind(folder_.File("absent.cfg") + ":0: ", 0), 0u);
}

TEST_F(DeviceFile, LowMemoryListenersCanRemoveThemselvesWhileTheWarningRuns) {
  int first = 0, second = 0;
  int secondId = 0;
  // Captures secondId by reference because the second listener gets its id only after this one is
  // registered.
  const int firstId = Device::AddLowMemoryListener([&] {
    ++first;
    Device::RemoveLowMemoryListener(secondId);
  });
  secondId = Device::AddLowMemoryListener([&] { ++second; });
  Device::RaiseLowMemory();
  EXPECT_EQ(first, 1);
  // Removed by the first listener during the same warning, so it must be skipped although it was
  // registered when the warning began.
  EXPECT_EQ(second, 0);
  Device::RemoveLowMemoryListener(firstId);
  Device::RaiseLowMemory();
  EXPECT_EQ(first, 1);
}

TEST_F(DeviceFile, MemoryFiguresAreMeasuredUnlessFixed) {
  EXPECT_GE(Device::ReservedMemoryBytes(), Device::AllocatedMemoryBytes());
  // Takes reserved first, then allocated. Shifting by 20 turns mebibytes into bytes, so 300
  // becomes 314,572,800.
  Device::SetMemoryUse(300 << 20, 200 << 20);
  EXPECT_EQ(Device::ReservedMemoryBytes(), 300 << 20);
  EXPECT_EQ(Device::AllocatedMemoryBytes(), 200 << 20);
}

class DeviceActions : public testing_support::EngineTest {
 protected:
  void SetUp() override { Device::Reset(); }
  void TearDown() override { Device::Reset(); }
};

TEST_F(DeviceActions, UrlsAndSharesAreRecordedAndLoggedAndQuitStopsTheHost) {
  Device::OpenUrl("https://example.invalid/store/apps/details?id=a;rm -rf x");
  Device::ShareText("Ombrelux", "Free Download");
  ASSERT_EQ(Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(Device::OpenedUrls()[0], "https://example.invalid/store/apps/details?id=a;rm -rf x");
  ASSERT_EQ(Device::SharedTexts().size(), 1u);
  EXPECT_EQ(Device::SharedTexts()[0].subject, "Ombrelux");
  EXPECT_TRUE(log_.Contains("open URL https://example.invalid"));
  EXPECT_TRUE(log_.Contains("Free Download"));

  EXPECT_FALSE(host().quitRequested());
  Device::Quit();
  // Quit only sets a request on the host, so the test can go on using Device afterwards.
  EXPECT_TRUE(host().quitRequested());
  Device::SetTargetFrameRate(30);
  EXPECT_EQ(Device::targetFrameRate(), 30);
}

}  // namespace
