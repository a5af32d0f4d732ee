/*
 * Enabling starts an endless routine that switches the image's node on and off.
 */
#include "menus/BlinkImage.h"

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"

namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (image) image->node().SetActive(shown);
}

}  // namespace

void BlinkImage::RegisterMethods(engine::MethodTable& m) { m.Add("Blink", &BlinkImage::Blink); }

void BlinkImage::OnEnable() { StartRoutine("Blink"); }

engine::Routine BlinkImage::Blink() {
  for (;;) {
    Show(flashingText, true);
    count += 1;
    co_await engine::Seconds{0.5f};
    Show(flashingText, false);
    co_await engine::Seconds{0.5f};
    // The draw is 2 or 3: at count 3 only a 2 starts the pause, at count 4 either does.
    if (isBlinkWithInterVal && engine::Random::Int(2, 4) < count) {
      co_await engine::Seconds{2};
      count = 0;
    }
  }
}
