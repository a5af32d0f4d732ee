/*
 * Polls three keys each frame and acts on one at most: P comes before R, and R before S.
 */
#include "core/ScreenShotTaker.h"

#include <cstdio>

#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/input/Keys.h"
#include "engine/rendering/ScreenCapture.h"

std::string ScreenShotTaker::ScreenshotPath(const engine::DateTime& when) {
  char name[32];
  // Zero padding keeps names sortable by time, as in 2024-03-05_09-07-02.png, whose 23 characters
  // fit the buffer.
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d.png", when.Year(), when.Month(), when.Day(),
                when.Hour(), when.Minute(), when.Second());
  // The separator keeps the file inside the data folder rather than beside it.
  return engine::Storage::DataFolder() + "/" + name;
}

void ScreenShotTaker::OnFrame() {
  using engine::Key;
  using engine::Keys;
  if (Keys::GetKeyDown(Key::P)) {
    // Nearly stopped rather than zero: one real second advances game time by 0.1 ms.
    engine::Time::SetTimeScale(0.0001f);
  } else if (Keys::GetKeyDown(Key::R)) {
    engine::Time::SetTimeScale(1);
  } else if (Keys::GetKeyDown(Key::S)) {
    engine::ScreenCapture::CaptureScreenshot(ScreenshotPath(engine::Time::Now()), kSuperSize);
  }
}
