#pragma once
// Screenshots: what the host can draw, headless, is the main camera's clear colour over the whole
// screen, so a screenshot is a flat picture of that colour at a multiple of the screen size.
#include <string>

#include "engine/Color.h"

namespace engine {

class ScreenCapture {
 public:
  /// Largest multiple of the screen size a screenshot is taken at.
  static constexpr int kMaxSuperSize = 8;

  /// Writes a PNG of the screen at `superSize` times its size (clamped to 1..kMaxSuperSize) to `path`,
  /// replacing any file there at once; false (with a logged error) when it cannot be written.
  static bool CaptureScreenshot(const std::string& path, int superSize = 1);
  /// The colour a screenshot shows now.
  static Color ScreenColor();
  /// Screenshots written on the current host.
  static int CaptureCount();
  /// Path of the last screenshot written (empty when none).
  static std::string LastPath();
};

}  // namespace engine
