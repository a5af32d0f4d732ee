/*
 * Passes a control's bound states on to the virtual button or axis it names.
 */
#include "engine/input/TouchButton.h"

#include "engine/input/TouchInput.h"

namespace engine {

void TouchButton::SetDownState() {
  down_ = true;
  TouchInput::SetButtonDown(controlName);
}
void TouchButton::SetUpState() {
  down_ = false;
  TouchInput::SetButtonUp(controlName);
}
void TouchButton::OnDisable() {
  // Only a control that is itself down releases, so hiding an idle one leaves a button held
  // through another control alone.
  if (down_) SetUpState();
}
void TouchButton::SetAxisPositiveState() { TouchInput::SetAxisPositive(controlName); }
void TouchButton::SetAxisNeutralState() { TouchInput::SetAxisZero(controlName); }
void TouchButton::SetAxisNegativeState() { TouchInput::SetAxisNegative(controlName); }

}  // namespace engine
