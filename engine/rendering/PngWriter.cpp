#include "engine/rendering/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t kWindow = 32768;
constexpr size_t kMaxMatch = 258;

// Deflate writes fields least significant bit first and Huffman codes most significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    acc_ |= static_cast<uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      filled_ -= 8;
    }
  }
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(static_cast<uint8_t>(acc_ & 0xFF));
    acc_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int filled_ = 0;
};

void Symbol(BitWriter& w, unsigned v) {
  if (v < 144) w.Code(0x30 + v, 8);
  else if (v < 256) w.Code(0x190 + (v - 144), 9);
  else if (v < 280) w.Code(v - 256, 7);
  else w.Code(0xC0 + (v - 280), 8);
}

void Match(BitWriter& w, size_t length, size_t distance) {
  size_t li = std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) - kLengthBase.begin() - 1;
  Symbol(w, static_cast<unsigned>(257 + li));
  if (kLengthExtra[li]) w.Bits(static_cast<uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  size_t di = std::upper_bound(kDistBase.begin(), kDistBase.end(), distance) - kDistBase.begin() - 1;
  w.Code(static_cast<uint32_t>(di), 5);
  if (kDistExtra[di]) w.Bits(static_cast<uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

void Chunk(std::vector<uint8_t>& png, const char type[4], std::span<const uint8_t> data) {
  auto be32 = [&](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(v >> s));
  };
  be32(static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  be32(PngWriter::Crc32(std::span<const uint8_t>(png.data() + start, png.size() - start)));
}

}  // namespace

uint32_t PngWriter::Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t PngWriter::Adler32(std::span<const uint8_t> bytes, uint32_t adler) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  for (uint8_t x : bytes) {
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, const RowSource& rows) {
  width = std::max(1, width);
  height = std::max(1, height);
  const size_t stride = static_cast<size_t>(width) * 3 + 1;  // filter byte + pixels

  std::vector<uint8_t> z = {0x78, 0x01};  // zlib: deflate, 32 KiB window, no dictionary
  BitWriter w(z);
  w.Bits(1, 1);  // last block
  w.Bits(1, 2);  // fixed Huffman codes
  // Two rows side by side: the previous one, then the one being written.
  std::vector<uint8_t> buffer(stride * 2, 0);
  uint32_t adler = 1;
  for (int y = 0; y < height; ++y) {
    std::memcpy(buffer.data(), buffer.data() + stride, stride);
    uint8_t* row = buffer.data() + stride;
    row[0] = 0;  // no filter
    rows(y, row + 1);
    adler = Adler32(std::span<const uint8_t>(row, stride), adler);
    size_t i = 0;
    while (i < stride) {
      size_t best = 0, bestDistance = 0;
      for (size_t distance : {size_t{3}, stride}) {
        if (distance > kWindow || (y == 0 && distance > i)) continue;
        const uint8_t* from = row + i - distance;
        size_t limit = std::min(kMaxMatch, stride - i);
        size_t n = 0;
        while (n < limit && row[i + n] == from[n]) ++n;
        if (n > best) {
          best = n;
          bestDistance = distance;
        }
      }
      if (best >= 3) {
        Match(w, best, bestDistance);
        i += best;
      } else {
        Symbol(w, row[i]);
        ++i;
      }
    }
  }
  Symbol(w, 256);  // end of block
  w.Flush();
  for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<uint8_t>(adler >> s));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t ihdr[13] = {};
  for (int k = 0; k < 4; ++k) {
    ihdr[k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * k));
    ihdr[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * k));
  }
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 2;  // RGB
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgb) {
  const size_t rowBytes = static_cast<size_t>(std::max(1, width)) * 3;
  return Encode(width, height, [&](int row, uint8_t* out) {
    size_t offset = static_cast<size_t>(row) * rowBytes;
    if (offset + rowBytes <= rgb.size()) {
      std::memcpy(out, rgb.data() + offset, rowBytes);
    } else {
      std::memset(out, 0, rowBytes);  // short input: the missing rows are black
    }
  });
}

}  // namespace engine
