/*
 * Push, release and disable share one path that clamps the offset, stores it and writes both
 * virtual axes.
 */
#include "engine/input/TouchJoystick.h"

#include "engine/input/TouchInput.h"

namespace engine {

void TouchJoystick::Push(Vec2 offset) {
  value_ = Vec2::ClampMagnitude(offset, 1);
  TouchInput::SetAxis(horizontalAxis, value_.x);
  TouchInput::SetAxis(verticalAxis, value_.y);
}

void TouchJoystick::Release() { Push({0, 0}); }

void TouchJoystick::OnDisable() { Release(); }

}  // namespace engine
