/*
 * Runs a routine that adds up frame times and sets the bar to the elapsed share.
 */
#include "levels/ZRFillImageWithTime.h"

#include "engine/Clock.h"
#include "engine/Math.h"

void ZRFillImageWithTime::OnFirstFrame() { StartRoutine(FillImage()); }

engine::Routine ZRFillImageWithTime::FillImage() {
  float elapsed = 0;
  while (true) {
    engine::Image* bar = barImage.Get();
    // A duration of zero or less ends here at once, full.
    if (elapsed >= lerpDuration) {
      if (bar) bar->SetFillAmount(1);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    if (bar) bar->SetFillAmount(engine::Mathf::Clamp01(lerpDuration > 0 ? elapsed / lerpDuration : 1));
    co_await engine::NextFrame();
  }
}
