/*
 * Enabling starts an endless routine that switches the label's node on and off; with no label set,
 * the waits simply run on.
 */
#include "menus/BlinkText.h"

#include "engine/Node.h"
#include "engine/ui/Label.h"

void BlinkText::RegisterMethods(engine::MethodTable& m) { m.Add("Blink", &BlinkText::Blink); }

void BlinkText::OnEnable() { StartRoutine("Blink"); }

engine::Routine BlinkText::Blink() {
  for (;;) {
    if (flashingText) flashingText->node().SetActive(true);
    co_await engine::Seconds{0.3f};
    if (flashingText) flashingText->node().SetActive(false);
    co_await engine::Seconds{0.3f};
  }
}
