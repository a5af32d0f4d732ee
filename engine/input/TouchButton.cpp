#include "engine/input/TouchButton.h"

#include "engine/input/TouchInput.h"

namespace engine {

void TouchButton::SetDownState() { TouchInput::SetButtonDown(controlName); }
void TouchButton::SetUpState() { TouchInput::SetButtonUp(controlName); }
void TouchButton::SetAxisPositiveState() { TouchInput::SetAxisPositive(controlName); }
void TouchButton::SetAxisNeutralState() { TouchInput::SetAxisZero(controlName); }
void TouchButton::SetAxisNegativeState() { TouchInput::SetAxisNegative(controlName); }

}  // namespace engine
