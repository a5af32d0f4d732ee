#pragma once
// The radial count-down of the arrow-strike wait overlay: after a reset it empties its image and
// counts whole seconds down over `totalTime` of game time, then hides its own object.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class ZRCountDownImage : public engine::Component {
  ENGINE_COMPONENT(ZRCountDownImage)
 public:
  engine::Ref<engine::Image> timerImage;  ///< radial image whose fill shows the time left
  float totalTime = 10;                   ///< seconds counted down (game time)
  engine::Ref<engine::Label> timerText;   ///< whole seconds left

  static void RegisterMethods(engine::MethodTable& m) { m.Add("OnReset", &ZRCountDownImage::OnReset); }

  /// Restarts the count-down from `totalTime` at the current game time.
  void OnReset();
  /// Counts down; once the time is up, shows "0s" and hides the object.
  void OnFrame() override;

 private:
  float timeLeft = 0;   // seconds
  float resetTime = 0;  // game time of the last reset, seconds
};
