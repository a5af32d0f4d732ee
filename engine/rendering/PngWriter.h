#pragma once
// PNG files for screenshots: 8-bit RGB rows handed to libpng one at a time, so a large picture never
// sits in memory whole (only its compressed file does).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class PngWriter {
 public:
  /// Fills one row (width × 3 bytes, RGB) of the picture; row 0 is the top.
  using RowSource = std::function<void(int row, uint8_t* rgb)>;

  /// Encodes a width × height picture (each at least 1) as a PNG file; empty, with a logged error,
  /// when libpng refuses it (e.g. a side beyond its limit of a million pixels).
  static std::vector<uint8_t> Encode(int width, int height, const RowSource& rows);
  /// Encodes a picture held whole (width × height × 3 bytes, top row first); missing rows are black.
  static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgb);
};

}  // namespace engine
