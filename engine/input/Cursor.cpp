/*
 * Reads and writes the cursor settings kept on the current host's InputSystem; the getters also
 * pass Read a default, visible for one and CursorLockMode::None for the other.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputSystem.h"

namespace engine {

bool Cursor::visible() {
  return InputSystem::Read([](InputSystem& in) { return in.cursorVisible; }, true);
}
void Cursor::SetVisible(bool value) {
  InputSystem::Write([&](InputSystem& in) { in.cursorVisible = value; });
}
CursorLockMode Cursor::lockState() {
  return InputSystem::Read([](InputSystem& in) { return in.cursorLock; }, CursorLockMode::None);
}
void Cursor::SetLockState(CursorLockMode mode) {
  InputSystem::Write([&](InputSystem& in) { in.cursorLock = mode; });
}

}  // namespace engine
