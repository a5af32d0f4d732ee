#include "engine/rendering/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

// libpng reports a failure by calling this and never coming back: it jumps to the setjmp in Write.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "unknown error";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp message) { Log::Warning("PNG encoder: ", message); }

void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    png_error(png, "out of memory for the encoded file");  // an exception must not cross libpng
  }
}

void NoFlush(png_structp) {}

// Owns libpng's write state for the length of one encoding.
struct PngWriteState {
  std::string error;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngWriteState() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

// Everything libpng may jump out of lives in this frame, which holds no object with a destructor:
// the jump back to setjmp skips no cleanup. An exception from `rows` unwinds normally.
bool Write(PngWriteState& state, int width, int height, const PngWriter::RowSource& rows, uint8_t* row,
           std::vector<uint8_t>& out) {
  png_structp png = state.png;
  png_infop info = state.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    rows(y, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, const RowSource& rows) {
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 0);
  PngWriteState state;
  if (!state.info) {
    Log::Error("PNG encoder could not start (out of memory)");
    return {};
  }
  if (!Write(state, width, height, rows, row.data(), out)) {
    Log::Error("PNG encoding of a ", width, "x", height, " picture failed: ", state.error);
    return {};
  }
  return out;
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
