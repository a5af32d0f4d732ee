/*
 * Static front of the virtual buttons and axes, forwarding each call to the current host's
 * InputSystem. Nothing is stored here, so a value written is read back only once InputSystem has
 * fixed it for a frame. Calls that return a result go through Read with a fallback, the others
 * through Write.
 */
#include "engine/input/TouchInput.h"

#include "engine/input/InputSystem.h"

namespace engine {

bool TouchInput::GetButton(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.ButtonHeld(name); }, false);
}
bool TouchInput::GetButtonDown(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.ButtonPressed(name); }, false);
}
bool TouchInput::GetButtonUp(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.ButtonReleased(name); }, false);
}
float TouchInput::GetAxis(std::string_view name) {
  // The fallback's type sets the return type of Read: a plain 0 would make it int and cut an axis
  // value of 0.5 to 0.
  return InputSystem::Read([&](InputSystem& in) { return in.Axis(name); }, 0.0f);
}
// Same path as GetAxis, as no smoothing is applied there.
float TouchInput::GetAxisRaw(std::string_view name) { return GetAxis(name); }

void TouchInput::SetButtonDown(std::string_view name) {
  InputSystem::Write([&](InputSystem& in) { in.PressButton(name); });
}
void TouchInput::SetButtonUp(std::string_view name) {
  InputSystem::Write([&](InputSystem& in) { in.ReleaseButton(name); });
}
void TouchInput::HoldButton(std::string_view name, double seconds) {
  InputSystem::Write([&](InputSystem& in) { in.HoldButton(name, seconds); });
}
void TouchInput::SetAxis(std::string_view name, float value) {
  InputSystem::Write([&](InputSystem& in) { in.SetAxis(name, value); });
}
void TouchInput::SetAxisFor(std::string_view name, float value, double seconds) {
  InputSystem::Write([&](InputSystem& in) { in.SetAxisFor(name, value, seconds); });
}

bool TouchInput::ButtonExists(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.ButtonExists(name); }, false);
}
bool TouchInput::AxisExists(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.AxisExists(name); }, false);
}
bool TouchInput::RegisterButton(std::string_view name) {
  // Registering changes state but goes through Read because the result is needed; false can
  // therefore also mean that no host is running.
  return InputSystem::Read([&](InputSystem& in) { return in.RegisterButton(name); }, false);
}
bool TouchInput::UnregisterButton(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.UnregisterButton(name); }, false);
}
bool TouchInput::RegisterAxis(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.RegisterAxis(name); }, false);
}
bool TouchInput::UnregisterAxis(std::string_view name) {
  return InputSystem::Read([&](InputSystem& in) { return in.UnregisterAxis(name); }, false);
}

}  // namespace engine
