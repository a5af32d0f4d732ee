#pragma once
// Assembles format bytes by hand in tests, field by field as the format's description lays them
// out, so that the codec is checked against the format rather than against itself.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class NrbfBytes {
 public:
  NrbfBytes& U8(std::initializer_list<uint8_t> bytes) {
    data.insert(data.end(), bytes);
    return *this;
  }
  NrbfBytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  /// A length-prefixed string (lengths below 128 take one byte).
  NrbfBytes& Str(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      data.push_back(static_cast<uint8_t>(b | (n ? 0x80 : 0)));
    } while (n);
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  /// Stream header with root id `root`, header id -1, version 1.0.
  NrbfBytes& Header(int32_t root = 1) { return U8({0x00}).I32(root).I32(-1).I32(1).I32(0); }
  NrbfBytes& Library(int32_t id, std::string_view name) { return U8({0x0C}).I32(id).Str(name); }
  NrbfBytes& End() { return U8({0x0B}); }

  std::vector<uint8_t> data;
};
