#pragma once
// Keys for screenshots: P freezes time, R lets it run again, S saves a screenshot at four times the
// screen size as "<data folder>/yyyy-MM-dd_HH-mm-ss.png".
#include <string>

#include "engine/Component.h"
#include "engine/DateTime.h"

class ScreenShotTaker : public engine::Component {
  ENGINE_COMPONENT(ScreenShotTaker)
 public:
  static constexpr int kSuperSize = 4;

  void OnFrame() override;
  /// The screenshot's file for `when`, inside the data folder.
  static std::string ScreenshotPath(const engine::DateTime& when);
};
