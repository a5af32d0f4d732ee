/*
 * Exercises Storage on real files in a temporary folder: the data folder setting, whole-file
 * replacement, reading and removal. A FileStatus without a value means success, and one with a
 * value carries the error, so most checks read as "has no value". Storage keeps its file system
 * and data folder in static state shared by the tests, which is why they are put back after each
 * one. The failure test swaps in a FaultyFileSystem for a single call and reads the result through
 * the normal one.
 */
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "support/TempFolder.h"

namespace {

using engine::FaultyFileSystem;
using engine::FileErrorCode;
using engine::Storage;

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class StorageTest : public ::testing::Test {
 protected:
  // GoogleTest runs this even after a failed ASSERT, so a changed setting does not leak into the
  // next test.
  void TearDown() override {
    Storage::SetFileSystem(nullptr);
    Storage::SetDataFolder("");
  }
  std::string Read(const std::string& path) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(Storage::ReadAll(path, out).has_value());
    return {out.begin(), out.end()};
  }

  testing_support::TempFolder temp_{"ombrelux-storage"};
  // Built from `temp_`, which therefore has to be declared first.
  const std::string dir_ = temp_.Path();
};

TEST_F(StorageTest, DataFolderIsCreatedOnFirstUseAndFollowsTheSetting) {
  const std::string folder = dir_ + "/a/b/data";
  // Given with a trailing slash but reported without one below. Setting the folder creates
  // nothing; asking for it through DataFolder does, missing parents included.
  Storage::SetDataFolder(folder + "/");
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(Storage::DataFolder(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(StorageTest, DefaultDataFolderComesFromTheEnvironment) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied into strings because the calls to setenv may invalidate the pointers that getenv
  // returned.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(Storage::DefaultDataFolder(), "/x/data/ombrelux");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is ignored just like an unset one, and the path is then built from
  // HOME.
  EXPECT_EQ(Storage::DefaultDataFolder(), "/home/p/.local/share/ombrelux");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Storage::DefaultDataFolder(), "/home/p/.local/share/ombrelux");
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(StorageTest, ReplaceAtomicallyWritesAndReplacesWholeFiles) {
  const std::string path = dir_ + "/save.bin";
  ASSERT_FALSE(Storage::ReplaceAtomically(path, Bytes("first version")).has_value());
  EXPECT_EQ(Read(path), "first version");
  // Shorter than the first version, so bytes left over from the old content would show up in the
  // read below.
  ASSERT_FALSE(Storage::ReplaceAtomically(path, Bytes("2nd")).has_value());
  EXPECT_EQ(Read(path), "2nd");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A disk that fills up part-way through the write, or fails at any later step, leaves the old
// file as it was and no temporary file behind; the full disk reads "Disk full".
TEST_F(StorageTest, FailedReplaceKeepsTheOldFileAndReportsTheCause) {
  const std::string path = dir_ + "/save.bin";
  ASSERT_FALSE(Storage::ReplaceAtomically(path, Bytes("old content")).has_value());
  struct Case {
    FaultyFileSystem::Op op;
    int error;
    FileErrorCode code;
  };
  const Case cases[] = {
      {FaultyFileSystem::Op::Write, ENOSPC, FileErrorCode::DiskFull},
      {FaultyFileSystem::Op::Write, EDQUOT, FileErrorCode::DiskFull},
      {FaultyFileSystem::Op::Sync, ENOSPC, FileErrorCode::DiskFull},
      {FaultyFileSystem::Op::Close, EDQUOT, FileErrorCode::DiskFull},
      {FaultyFileSystem::Op::Open, EACCES, FileErrorCode::AccessDenied},
      {FaultyFileSystem::Op::Rename, EIO, FileErrorCode::Other},
  };
  for (const Case& c : cases) {
    FaultyFileSystem faulty;
    // Four bytes are to go through before the error, so a write case breaks off with part of the
    // new content already written.
    faulty.FailOn(c.op, c.error, /*bytesBeforeFailure=*/4);
    Storage::SetFileSystem(&faulty);
    engine::FileStatus status = Storage::ReplaceAtomically(path, Bytes("new content that does not fit"));
    // Put back before the checks, so Read and the search for the temporary file see the real disk,
    // and before `faulty` goes out of scope at the end of this pass.
    Storage::SetFileSystem(nullptr);
    // Must be an ASSERT, because the lines below dereference the status.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, c.code) << status->message;
    EXPECT_EQ(status->systemError, c.error);
    if (c.code == FileErrorCode::DiskFull) {
      EXPECT_EQ(status->message, "Disk full");
    } else {
      EXPECT_NE(status->message.find("save.bin"), std::string::npos) << status->message;
    }
    EXPECT_EQ(Read(path), "old content");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  }
}

TEST_F(StorageTest, ReadingAMissingFileIsNotFound) {
  // Starts with content to show that a failed read leaves the output empty and not with stale
  // bytes.
  std::vector<uint8_t> out{1, 2};
  engine::FileStatus status = Storage::ReadAll(dir_ + "/none", out);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, FileErrorCode::NotFound);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(Storage::Exists(dir_ + "/none"));
  // Removing a file that is not there counts as success.
  EXPECT_FALSE(Storage::Remove(dir_ + "/none").has_value());
}

TEST_F(StorageTest, ReadsFilesLargerThanOneBuffer) {
  std::vector<uint8_t> big(200'000);
  // The pattern wraps at 256, for example i = 37 gives 259 and is stored as 3, so neighbouring
  // bytes differ and a misplaced piece is likely to be noticed.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  ASSERT_FALSE(Storage::ReplaceAtomically(dir_ + "/big", big).has_value());
  std::vector<uint8_t> out;
  ASSERT_FALSE(Storage::ReadAll(dir_ + "/big", out).has_value());
  EXPECT_EQ(out, big);
}

}  // namespace
