// The main of every test program (in place of gtest's own): see TestDataHome.h.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "engine/platform/AnalyticsService.h"
#include "support/TempFolder.h"
#include "support/TestDataHome.h"

namespace testing_support {
namespace {

std::string& Home() {
  static std::string home;
  return home;
}

bool IsInside(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.rfind(folder + "/", 0) == 0;
}

}  // namespace

const std::string& ProcessDataHome() { return Home(); }

}  // namespace testing_support

namespace {

using engine::KeyValueStore;
using engine::Storage;
using testing_support::IsInside;
using testing_support::ProcessDataHome;

// Present in every test program: what the default data folder resolves to depends on the process
// (its environment, what its static objects did before main), so each program checks its own.
TEST(TestDataFolder, EverythingWrittenByDefaultStaysInThisProcessesFolder) {
  const std::string home = ProcessDataHome();
  ASSERT_TRUE(std::filesystem::is_directory(home)) << home;
  const char* inherited = std::getenv("XDG_DATA_HOME");
  EXPECT_EQ(inherited ? std::string(inherited) : "", home) << "programs started by tests would miss it";

  Storage::SetDataFolder("");
  KeyValueStore::CloseInstance();
  ASSERT_EQ(Storage::DataFolder(), home + "/ombrelux");
  EXPECT_TRUE(IsInside(engine::AnalyticsFile::Path(), home)) << engine::AnalyticsFile::Path();
  KeyValueStore::Instance().SetInt("test-data-folder", 1);
  ASSERT_TRUE(KeyValueStore::Instance().Save());
  KeyValueStore::CloseInstance();
  EXPECT_TRUE(std::filesystem::exists(home + "/ombrelux/" + std::string(KeyValueStore::kFileName)));
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<testing_support::TempFolder> home;
  try {
    home = std::make_unique<testing_support::TempFolder>("ombrelux-test-data");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tests not run: %s\n", e.what());
    return 1;
  }
  testing_support::Home() = home->Path();
  // XDG_DATA_HOME comes first in the data folder's lookup, before HOME.
  ::setenv("XDG_DATA_HOME", home->Path().c_str(), 1);
  const std::string folder = Storage::DefaultDataFolder();
  if (!IsInside(folder, home->Path())) {
    std::fprintf(stderr, "tests not run: the default data folder %s is outside %s\n", folder.c_str(),
                 home->Path().c_str());
    return 1;
  }

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The store's last save lands in the folder before the folder goes, not after.
  KeyValueStore::CloseInstance();
  return result;
}
