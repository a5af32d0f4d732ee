// Replays every input of the fuzz corpus (seeds and the inputs that once broke the reader) through
// the same checks the fuzz target makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/NrbfFuzzCheck.h"

namespace {

TEST(NrbfCorpus, EveryStoredInputKeepsTheCodecProperties) {
  const std::filesystem::path folder = std::filesystem::path(OMBRELUX_SOURCE_DIR) / "fuzz/corpus/nrbf";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(CheckNrbfInput(bytes), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GE(files, 3);
}

// The seeds are what the writer produces today; the two record files must load as records.
TEST(NrbfCorpus, SeedRecordsLoad) {
  for (const char* name : {"fresh_record.bin", "filled_record.bin"}) {
    std::ifstream in(std::filesystem::path(OMBRELUX_SOURCE_DIR) / "fuzz/corpus/nrbf" / name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = PlayerDataSerializeable::Deserialize(bytes);
    EXPECT_TRUE(r.Ok()) << name << ": " << r.Error();
  }
}

}  // namespace
