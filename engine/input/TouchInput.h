#pragma once
// The touch-controls kit: on-screen buttons and sticks publish virtual buttons and axes by name
// ("Fire", "Zoom", "Mouse X", "Joystick Look X" ...), and the game reads them each frame. Everything
// here works on the current host's InputSystem (see InputSystem.h for when a change is seen);
// without a running host reads give false / 0 and writes do nothing.
#include <string_view>

namespace engine {

struct TouchInput {
  /// Held during this frame.
  static bool GetButton(std::string_view name);
  /// Went down at the start of this frame (true for exactly one frame).
  static bool GetButtonDown(std::string_view name);
  /// Went up at the start of this frame (true for exactly one frame).
  static bool GetButtonUp(std::string_view name);
  /// The axis value this frame. Virtual axes carry no smoothing: the control sets the value it wants.
  static float GetAxis(std::string_view name);
  /// The unsmoothed value; the same as GetAxis for virtual axes.
  static float GetAxisRaw(std::string_view name);

  // What on-screen controls, tests, input scripts and the autoplayer call.
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);
  /// Down now, up after `seconds` of real time (0: one frame).
  static void HoldButton(std::string_view name, double seconds);
  static void SetAxis(std::string_view name, float value);
  /// The value for `seconds` of real time, then 0.
  static void SetAxisFor(std::string_view name, float value, double seconds);
  static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
  static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
  static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }

  static bool ButtonExists(std::string_view name);
  static bool AxisExists(std::string_view name);
  /// False (and a warning) when the name is taken.
  static bool RegisterButton(std::string_view name);
  static bool UnregisterButton(std::string_view name);
  static bool RegisterAxis(std::string_view name);
  static bool UnregisterAxis(std::string_view name);
};

}  // namespace engine
