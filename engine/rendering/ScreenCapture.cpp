/*
 * Fills a PNG with the single colour that ScreenColor picks from the main camera, stores it, and
 * only then records it. Encoding and writing can each fail, and both return before the log is
 * touched, so the count and last path cover successful captures only. That record lives in a
 * system of the current engine, not in statics.
 */
#include "engine/rendering/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Storage.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/PngWriter.h"

namespace engine {

namespace {
class CaptureLog : public EngineSystem {
 public:
  explicit CaptureLog(Engine&) {}
  int count = 0;
  std::string last;
};

// Clamping comes before the cast so that a colour part above 1 can't wrap round to a dark byte.
// 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color ScreenCapture::ScreenColor() {
  Camera* cam = Camera::main();
  if (!cam) return Color::Black();
  if (cam->clearFlags == CameraClearFlags::Skybox) {
    // A sky is drawn in its tint where the material has one; otherwise the camera's colour shows.
    const MaterialRef& sky = RenderSettings::skybox();
    if (sky && sky->HasProperty("_Tint")) return sky->GetColor("_Tint");
  }
  return cam->backgroundColor;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
  int scale = std::clamp(superSize, 1, kMaxSuperSize);
  if (scale != superSize) Log::Warning("Screenshot size multiple ", superSize, " is out of range; using ", scale);
  int width = Screen::width() * scale;
  int height = Screen::height() * scale;
  Color c = ScreenColor();
  const uint8_t rgb[3] = {Byte(c.r), Byte(c.g), Byte(c.b)};
  // The row number is ignored because the rows are all alike; each pixel takes three bytes, so
  // pixel x starts at x * 3.
  std::vector<uint8_t> png = PngWriter::Encode(width, height, [&](int, uint8_t* row) {
    for (int x = 0; x < width; ++x) std::copy(rgb, rgb + 3, row + static_cast<size_t>(x) * 3);
  });
  if (png.empty()) {
    Log::Error("Screenshot could not be saved: the picture could not be encoded");
    return false;
  }
  // A set status means failure here, so the branch is the error path.
  if (FileStatus error = Storage::ReplaceAtomically(path, png)) {
    Log::Error("Screenshot could not be saved: ", error->message);
    return false;
  }
  CaptureLog& log = Engine::Current().System<CaptureLog>();
  ++log.count;
  log.last = path;
  Log::Info("Screenshot saved to ", path, " (", width, "x", height, ")");
  return true;
}

int ScreenCapture::CaptureCount() { return Engine::Current().System<CaptureLog>().count; }
std::string ScreenCapture::LastPath() { return Engine::Current().System<CaptureLog>().last; }

}  // namespace engine
