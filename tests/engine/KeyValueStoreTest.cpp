#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Storage.h"
#include "support/TempFolder.h"

namespace {

using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
  }

  testing_support::TempFolder temp_{"ombrelux-kv"};
  const std::string dir_ = temp_.Path();
  const std::string path_ = temp_.File("prefs.sqlite3");
};

TEST_F(KeyValueStoreTest, ReadsSeeUnsavedWritesAndOnlySavedWritesLast) {
  {
    KeyValueStore kv(path_);
    EXPECT_EQ(kv.GetInt("coins", 5), 5);
    kv.SetInt("coins", 42);
    kv.SetFloat("volume", 0.25f);
    kv.SetString("sign_up_time", "12/27/2026 3:04:05 PM");
    EXPECT_EQ(kv.GetInt("coins"), 42);
    EXPECT_TRUE(kv.HasKey("volume"));
    ASSERT_TRUE(kv.Save());
    kv.SetInt("unsaved", 1);
  }
  KeyValueStore kv(path_);
  EXPECT_FALSE(kv.WasReset());
  EXPECT_EQ(kv.GetInt("coins"), 42);
  EXPECT_EQ(kv.GetFloat("volume"), 0.25f);
  EXPECT_EQ(kv.GetString("sign_up_time"), "12/27/2026 3:04:05 PM");
  EXPECT_FALSE(kv.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, AValueOfAnotherKindReadsAsTheFallback) {
  KeyValueStore kv(path_);
  kv.SetString("k", "text");
  EXPECT_EQ(kv.GetInt("k", -1), -1);
  EXPECT_EQ(kv.GetFloat("k", 2.0f), 2.0f);
  ASSERT_TRUE(kv.Save());
  EXPECT_EQ(kv.GetInt("k", -1), -1);
  kv.SetInt("k", 3);
  EXPECT_EQ(kv.GetString("k", "none"), "none");
  EXPECT_EQ(kv.GetInt("k"), 3);
}

TEST_F(KeyValueStoreTest, DeletesApplyToSavedAndPendingValues) {
  KeyValueStore kv(path_);
  kv.SetInt("a", 1);
  kv.SetInt("b", 2);
  ASSERT_TRUE(kv.Save());
  kv.DeleteKey("a");
  EXPECT_FALSE(kv.HasKey("a"));
  EXPECT_TRUE(kv.HasKey("b"));
  kv.DeleteAll();
  kv.SetInt("c", 3);
  EXPECT_FALSE(kv.HasKey("b"));
  EXPECT_EQ(kv.GetInt("c"), 3);
  ASSERT_TRUE(kv.Save());
  KeyValueStore reopened(path_);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_EQ(reopened.GetInt("c"), 3);
}

// Keys are data: quotes, SQL and embedded zero bytes are stored like any other text.
TEST_F(KeyValueStoreTest, KeysAndTextsAreStoredVerbatim) {
  const std::string nasty = "x'); DROP TABLE kv; --";
  const std::string withZero("a\0b", 3);
  {
    KeyValueStore kv(path_);
    kv.SetString(nasty, withZero);
    kv.SetInt("IsClaimedWEAPON3", 1);
    ASSERT_TRUE(kv.Save());
  }
  KeyValueStore kv(path_);
  EXPECT_EQ(kv.GetString(nasty), withZero);
  EXPECT_EQ(kv.GetInt("IsClaimedWEAPON3"), 1);
}

TEST_F(KeyValueStoreTest, ADamagedFileIsReplacedByAnEmptyStore) {
  {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(8192, '\x5A');
  }
  KeyValueStore kv(path_);
  EXPECT_TRUE(kv.WasReset());
  EXPECT_FALSE(kv.HasKey("anything"));
  kv.SetInt("after", 7);
  ASSERT_TRUE(kv.Save());
  KeyValueStore reopened(path_);
  EXPECT_FALSE(reopened.WasReset());
  EXPECT_EQ(reopened.GetInt("after"), 7);
}

TEST_F(KeyValueStoreTest, TheSharedStoreLivesInTheDataFolder) {
  engine::Storage::SetDataFolder(dir_ + "/data");
  KeyValueStore::Instance().SetInt("x", 9);
  ASSERT_TRUE(KeyValueStore::Instance().Save());
  KeyValueStore::CloseInstance();
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/data/prefs.sqlite3"));
  EXPECT_EQ(KeyValueStore::Instance().GetInt("x"), 9);
  KeyValueStore::CloseInstance();
}

}  // namespace
