#pragma once
// A small PNG encoder for screenshots: 8-bit RGB rows compressed with fixed Huffman codes whose only
// back references repeat the previous pixel or the previous row, which is all a mostly flat picture
// needs. Rows are produced one at a time, so a large picture never sits in memory whole.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class PngWriter {
 public:
  /// Fills one row (width × 3 bytes, RGB) of the picture; row 0 is the top.
  using RowSource = std::function<void(int row, uint8_t* rgb)>;

  /// Encodes a width × height picture as a PNG file.
  static std::vector<uint8_t> Encode(int width, int height, const RowSource& rows);
  /// Encodes a picture held whole (width × height × 3 bytes, top row first).
  static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgb);
  /// CRC-32 as PNG chunks use it.
  static uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
  /// Adler-32 as zlib streams end with it (continue from `adler`).
  static uint32_t Adler32(std::span<const uint8_t> bytes, uint32_t adler = 1);
};

}  // namespace engine
