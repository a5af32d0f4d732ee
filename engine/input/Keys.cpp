/*
 * Maps keys to names and back, and gives static calls that read and feed keys. Both directions use
 * one table indexed by enum value, with aliases tried after it. The static calls keep no state:
 * they pass through to the current host's InputSystem, and without one reads give false and writes
 * do nothing.
 */
#include "engine/input/Keys.h"

#include <array>
#include <cctype>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Entry i names the key whose enum value is i, so a change to the order of Key must be made here
// too.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "Escape", "Space", "Return", "Tab", "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (SameText(name, kNames[i])) return static_cast<Key>(i);
  }
  if (SameText(name, "Back")) return Key::Escape;
  if (SameText(name, "Enter")) return Key::Return;
  // "7" gives Alpha0 + 7, which is Alpha7; this relies on the ten digit keys being consecutive in
  // Key.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
  }
  return std::nullopt;
}

bool Keys::GetKey(Key key) {
  return InputSystem::Read([&](InputSystem& in) { return in.KeyHeld(key); }, false);
}
bool Keys::GetKeyDown(Key key) {
  return InputSystem::Read([&](InputSystem& in) { return in.KeyPressed(key); }, false);
}
bool Keys::GetKeyUp(Key key) {
  return InputSystem::Read([&](InputSystem& in) { return in.KeyReleased(key); }, false);
}
void Keys::Press(Key key) {
  InputSystem::Write([&](InputSystem& in) { in.PressKey(key); });
}
void Keys::Release(Key key) {
  InputSystem::Write([&](InputSystem& in) { in.ReleaseKey(key); });
}
void Keys::Tap(Key key) { Hold(key, 0); }
void Keys::Hold(Key key, double seconds) {
  InputSystem::Write([&](InputSystem& in) { in.HoldKey(key, seconds); });
}

}  // namespace engine
