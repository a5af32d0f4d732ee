#pragma once
// Decodes a PNG file with libpng for tests: its header fields and its pixels as 8-bit RGB, top row
// first. libpng checks the signature, every chunk's CRC and the compressed stream on the way.
#include <png.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct DecodedPng {
  std::string error;  // libpng's message when the file does not decode
  int width = 0, height = 0;
  int bitDepth = 0, colorType = -1;  // as the file's header holds them
  std::vector<uint8_t> rgb;
};

inline DecodedPng ReadPng(std::span<const uint8_t> file) {
  DecodedPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    out.error = image.message;
    return out;
  }
  // Header fields straight from IHDR: the reader above would convert any other layout silently.
  if (file.size() >= 26) {
    out.bitDepth = file[24];
    out.colorType = file[25];
  }
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    out.error = image.message;
    out.rgb.clear();
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

}  // namespace testing_support
