#pragma once
// Keyboard keys the game tests (the device back key arrives as Escape), read per frame like the
// virtual buttons: held, pressed this frame, released this frame.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  Escape,
  Space,
  Return,
  Tab,
  Backspace,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

/// "Escape", "A", "Alpha1" ...
std::string_view KeyName(Key key);
/// A key by its name, case-insensitive; also "Back" (Escape), "Enter" (Return), single letters and digits.
std::optional<Key> KeyFromName(std::string_view name);

struct Keys {
  /// Held during this frame.
  static bool GetKey(Key key);
  /// Went down at the start of this frame (true for exactly one frame).
  static bool GetKeyDown(Key key);
  /// Went up at the start of this frame (true for exactly one frame).
  static bool GetKeyUp(Key key);

  // Feeding keys (tests, input scripts, the autoplayer); seen from the next frame's start.
  static void Press(Key key);
  static void Release(Key key);
  /// Down for one frame, then up.
  static void Tap(Key key);
  /// Down now, up once `seconds` of real time have passed from the frame it is first seen in.
  static void Hold(Key key, double seconds);
};

}  // namespace engine
