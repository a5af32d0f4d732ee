#pragma once
// The pointer's visibility and lock of the current host (kept and read back; nothing is drawn).
namespace engine {

enum class CursorLockMode { None, Locked, Confined };

struct Cursor {
  static bool visible();
  static void SetVisible(bool value);
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
};

}  // namespace engine
