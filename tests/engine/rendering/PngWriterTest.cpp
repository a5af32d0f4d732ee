/*
 * Checks PNG encoding by decoding the result with the support reader and comparing size, format
 * and pixels. Encode is driven in both its forms: with a whole RGB buffer, and with a callback
 * that fills one row at a time. Missing pixels, an empty size and an excessive width show what the
 * encoder falls back to.
 */
#include "engine/rendering/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/PngRead.h"

namespace {

using engine::PngWriter;
using testing_support::ReadPng;

// Pixels that differ from each neighbour, so a row or channel out of place shows.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts wrap sums above 255. In a 5x3 picture the last pixel, x = 4 and y = 2, is 162,
      // 143, 201.
      rgb.push_back(static_cast<uint8_t>(x * 40 + y));
      rgb.push_back(static_cast<uint8_t>(y * 70 + 3));
      rgb.push_back(static_cast<uint8_t>(255 - x * 11 - y * 5));
    }
  }
  return rgb;
}

// Noise that does not compress: the encoded stream spans several chunks and every row filter.
std::vector<uint8_t> Noise(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // The fixed seed gives the same noise on each run. The top byte is used because the low bits of
  // such a generator repeat after a short period.
  uint32_t state = 12345;
  for (uint8_t& b : rgb) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return rgb;
}

TEST(PngWriter, WrittenFilesDecodeToTheSamePixels) {
  struct Case {
    std::string name;
    int width, height;
    std::vector<uint8_t> in;
    int outWidth, outHeight;
    std::vector<uint8_t> expected;
  };
  const std::vector<uint8_t> pattern = Pattern(5, 3);
  const std::vector<uint8_t> noise = Noise(257, 131);
  std::vector<uint8_t> shortRows = Pattern(2, 3);
  // Six bytes are one row of two RGB pixels, so the second and third rows are missing and expected
  // as zeros.
  std::vector<uint8_t> shortInput(shortRows.begin(), shortRows.begin() + 6);
  std::vector<uint8_t> shortExpected = shortInput;
  shortExpected.resize(shortRows.size(), 0);
  // In the last case a width of 0 and a height of -2 are both raised to 1.
  for (const Case& c : {
           Case{"pattern", 5, 3, pattern, 5, 3, pattern},
           Case{"one pixel", 1, 1, {9, 200, 31}, 1, 1, {9, 200, 31}},
           Case{"noise", 257, 131, noise, 257, 131, noise},
           Case{"short input has black rows", 2, 3, shortInput, 2, 3, shortExpected},
           Case{"no size is one black pixel", 0, -2, {}, 1, 1, {0, 0, 0}},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = PngWriter::Encode(c.width, c.height, c.in);
    const testing_support::DecodedPng png = ReadPng(file);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, 2) << "RGB";
    EXPECT_EQ(png.width, c.outWidth);
    EXPECT_EQ(png.height, c.outHeight);
    EXPECT_EQ(png.rgb, c.expected);
  }
}

TEST(PngWriter, RowsAreAskedForOnceEachFromTheTop) {
  std::vector<int> asked;
  const std::vector<uint8_t> file = PngWriter::Encode(3, 4, [&](int row, uint8_t* rgb) {
    asked.push_back(row);
    // Nine bytes are one row of three RGB pixels. The largest value is 3 * 50 + 8 = 158, so
    // nothing wraps.
    for (int i = 0; i < 9; ++i) rgb[i] = static_cast<uint8_t>(row * 50 + i);
  });
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));
  std::vector<uint8_t> expected;
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 9; ++i) expected.push_back(static_cast<uint8_t>(row * 50 + i));
  }
  EXPECT_EQ(ReadPng(file).rgb, expected);
}

TEST(PngWriter, APictureTheEncoderRefusesGivesNoFileAndALoggedError) {
  engine::LogCapture log;
  int rowsAsked = 0;
  // The size is refused before any row is requested, which is why the callback's count has to stay
  // at 0.
  const std::vector<uint8_t> file = PngWriter::Encode(1'000'001, 1, [&](int, uint8_t*) { ++rowsAsked; });
  EXPECT_TRUE(file.empty());
  EXPECT_EQ(rowsAsked, 0);
  EXPECT_TRUE(log.Contains("PNG encoding of a 1000001x1 picture failed: Invalid IHDR data")) << log.Lines().size();

  // The encoder is left in no broken state: the next picture is whole.
  EXPECT_EQ(ReadPng(PngWriter::Encode(2, 2, Pattern(2, 2))).rgb, Pattern(2, 2));
}

}  // namespace
