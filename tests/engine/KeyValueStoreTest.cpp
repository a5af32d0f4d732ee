#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Scene.h"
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

TEST_F(KeyValueStoreTest, ReadsSeeUnsavedWritesAndClosingSavesThem) {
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
    KeyValueStore onDisk(path_);  // another connection sees only what was saved
    EXPECT_EQ(onDisk.GetInt("coins"), 42);
    EXPECT_FALSE(onDisk.HasKey("unsaved"));
  }
  KeyValueStore kv(path_);
  EXPECT_FALSE(kv.WasReset());
  EXPECT_EQ(kv.GetInt("coins"), 42);
  EXPECT_EQ(kv.GetFloat("volume"), 0.25f);
  EXPECT_EQ(kv.GetString("sign_up_time"), "12/27/2026 3:04:05 PM");
  EXPECT_EQ(kv.GetInt("unsaved"), 1) << "closing the store saves what was pending";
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

TEST_F(KeyValueStoreTest, ADamagedFileIsSetAsideAndReplacedByAnEmptyStore) {
  // A store with enough values to span several pages, whose pages past the header are then overwritten.
  auto damagedPages = [&] {
    {
      KeyValueStore kv(path_);
      for (int i = 0; i < 400; ++i) kv.SetString("key" + std::to_string(i), std::string(40, 'v'));
      ASSERT_TRUE(kv.Save());
    }
    std::fstream io(path_, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(4096);
    io << std::string(8192, '\x5A');
  };
  auto foreignFile = [&] {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(8192, '\x5A');
  };
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {{"not a database", foreignFile}, {"damaged pages", damagedPages}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path_ + ".damaged");
    c.make();
    const auto damagedSize = std::filesystem::file_size(path_);
    {
      KeyValueStore kv(path_);
      EXPECT_TRUE(kv.WasReset());
      EXPECT_FALSE(kv.HasKey("key1"));
      kv.SetInt("after", 7);
      ASSERT_TRUE(kv.Save());
    }
    // The damaged file is kept beside the new store, untouched.
    ASSERT_TRUE(std::filesystem::exists(path_ + ".damaged"));
    EXPECT_EQ(std::filesystem::file_size(path_ + ".damaged"), damagedSize);
    KeyValueStore reopened(path_);
    EXPECT_FALSE(reopened.WasReset());
    EXPECT_EQ(reopened.GetInt("after"), 7);
    reopened.DeleteAll();
  }
}

// A file from before the store kept a write-ahead log reads as it was and takes new values; once the
// store is closed, the file alone holds them all, with no log left beside it.
TEST_F(KeyValueStoreTest, AFileWrittenWithARollbackJournalKeepsItsValuesAndTakesNewOnes) {
  auto exec = [](sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &old), SQLITE_OK);
  ASSERT_EQ(exec(old, "PRAGMA journal_mode=DELETE"), SQLITE_OK);
  ASSERT_EQ(exec(old, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"), SQLITE_OK);
  ASSERT_EQ(exec(old, "INSERT INTO kv VALUES ('coins', 0, 42)"), SQLITE_OK);
  sqlite3_close(old);
  {
    KeyValueStore kv(path_);
    EXPECT_FALSE(kv.WasReset());
    EXPECT_EQ(kv.GetInt("coins"), 42);
    kv.SetInt("gems", 3);
    ASSERT_TRUE(kv.Save());
    kv.SetInt("gems", 4);
    ASSERT_TRUE(kv.Save());
  }
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(path_ + "-journal"));
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT key, value FROM kv ORDER BY key", -1, &q, nullptr), SQLITE_OK);
  std::vector<std::pair<std::string, int>> rows;
  while (sqlite3_step(q) == SQLITE_ROW) {
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int(q, 1));
  }
  sqlite3_finalize(q);
  sqlite3_close(reader);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"coins", 42}, {"gems", 4}}));
}

// A damaged file that cannot be moved aside is left as it is: nothing is written over it.
TEST_F(KeyValueStoreTest, ADamagedFileThatCannotBeSetAsideIsLeftAlone) {
  { std::ofstream(path_, std::ios::binary) << std::string(8192, '\x5A'); }
  engine::FaultyFileSystem faulty;
  faulty.FailOn(engine::FaultyFileSystem::Op::Rename, EACCES);
  engine::FileSystem* previous = engine::Storage::SetFileSystem(&faulty);
  {
    KeyValueStore kv(path_);
    EXPECT_FALSE(kv.WasReset());
    kv.SetInt("after", 7);
    engine::KeyValueSaveResult saved = kv.Save();
    EXPECT_EQ(saved.error, engine::KeyValueError::Damaged);
    EXPECT_EQ(kv.GetInt("after"), 7);
  }
  engine::Storage::SetFileSystem(previous);
  EXPECT_EQ(std::filesystem::file_size(path_), 8192u);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".damaged"));
}

// Another connection holding the file locked is waited for, then reported; its values are never lost.
TEST_F(KeyValueStoreTest, ALockedFileIsNeverReplacedAndASaveSaysItIsBusy) {
  {
    KeyValueStore kv(path_);
    kv.SetInt("coins", 42);
    ASSERT_TRUE(kv.Save());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    KeyValueStore kv(path_, 20);
    EXPECT_FALSE(kv.WasReset());
    kv.SetInt("gems", 3);
    engine::KeyValueSaveResult saved = kv.Save();
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, engine::KeyValueError::Busy);
    EXPECT_NE(saved.message.find("locked"), std::string::npos) << saved.message;
    EXPECT_EQ(kv.GetInt("gems"), 3) << "a failed save keeps the value pending";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(kv.Save());
    EXPECT_EQ(kv.GetInt("coins"), 42);
  }
  sqlite3_close(other);
  KeyValueStore kv(path_);
  EXPECT_EQ(kv.GetInt("coins"), 42);
  EXPECT_EQ(kv.GetInt("gems"), 3);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".damaged"));
}

// A folder that is not there yet: values live in memory, saves say so, and the first save after the
// folder appears writes them.
TEST_F(KeyValueStoreTest, AFileThatCannotBeCreatedFailsItsSavesUntilItCan) {
  const std::string folder = dir_ + "/later";
  KeyValueStore kv(folder + "/prefs.sqlite3");
  kv.SetInt("coins", 9);
  engine::KeyValueSaveResult saved = kv.Save();
  EXPECT_EQ(saved.error, engine::KeyValueError::Unavailable);
  EXPECT_FALSE(saved.message.empty());
  EXPECT_EQ(kv.GetInt("coins"), 9);
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(kv.Save());
  EXPECT_EQ(KeyValueStore(folder + "/prefs.sqlite3").GetInt("coins"), 9);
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

// Stores a count as its scene goes away, as a level's last kill would.
class CountOnDestroy : public engine::Component {
  ENGINE_COMPONENT(CountOnDestroy)
 public:
  std::string key;
  void OnDestroy() override {
    auto& store = KeyValueStore::Instance();
    store.SetInt(key, store.GetInt(key) + 1);
  }
};

// Writes the game made without a Save of its own reach the file when the host changes scene and when it
// shuts down; what another connection reads in between is what a crash would leave.
TEST_F(KeyValueStoreTest, TheHostSavesPendingWritesAtASceneChangeAndAtShutdown) {
  engine::Storage::SetDataFolder(dir_);
  auto onDisk = [&](const char* key) { return KeyValueStore(path_).GetInt(key); };
  {
    engine::Engine host;
    engine::SceneRegistry::Register("Level", [](engine::Scene& s) {
      s.CreateNode("counter")->AddComponent<CountOnDestroy>()->key = "KillCountLevel";
    });
    engine::SceneRegistry::Register("Menu", [](engine::Scene& s) {
      s.CreateNode("counter")->AddComponent<CountOnDestroy>()->key = "KillCountMenu";
    });
    host.LoadSceneNow("Level");
    KeyValueStore::Instance().SetInt("Coins", 5);
    host.RunFrames(2);
    EXPECT_EQ(onDisk("Coins"), 0) << "no save yet";
    host.LoadScene("Menu");
    host.RunFrames(1);
    EXPECT_EQ(onDisk("Coins"), 5);
    EXPECT_EQ(onDisk("KillCountLevel"), 1) << "the old scene's last writes are kept";
    KeyValueStore::Instance().SetInt("Coins", 6);
  }
  engine::SceneRegistry::Clear();
  EXPECT_EQ(onDisk("Coins"), 6);
  EXPECT_EQ(onDisk("KillCountMenu"), 1);
}

}  // namespace
