/*
 * Tracks a press in pressed_, which changes before the listeners run, so they read the new state
 * and a second lift is refused.
 */
#include "engine/ui/PointerTrigger.h"

namespace engine {

ClickResult PointerTrigger::PointerDown() {
  ClickResult why = CanClick();
  if (why != ClickResult::Clicked) return why;
  pressed_ = true;
  onPointerDown.Invoke();
  return ClickResult::Clicked;
}

ClickResult PointerTrigger::PointerUp() {
  if (!pressed_) return ClickResult::NotPressed;
  pressed_ = false;
  onPointerUp.Invoke();
  return ClickResult::Clicked;
}

void PointerTrigger::Press() {
  Ref<PointerTrigger> self(this);  // a down listener may destroy the control
  pressed_ = true;
  onPointerDown.Invoke();
  // If a down listener has already lifted the finger, this call finds pressed_ false and runs no
  // second up.
  if (PointerTrigger* still = self.Get()) still->PointerUp();
}

}  // namespace engine
