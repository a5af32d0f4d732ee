/*
 * Gathers presses, releases and axis values and shows them to the game as a state that stays fixed
 * for the frame. PreFrame first ends timed holds that are due, then lets the drivers act, then
 * latches what is pending into the fields that the queries read. Input changed after that step is
 * therefore seen only after the next PreFrame. Buttons and keys share the Control logic, and axes
 * follow the same two steps with a value.
 */
#include "engine/input/InputSystem.h"

#include <exception>

#include "engine/Log.h"

namespace engine {
namespace {

// Simulated real time is a sum of frame steps; this keeps a hold of 0.5 s from ending a frame late.
constexpr double kTimeSlack = 1e-9;

// A lookup that adds nothing, so asking about an unknown name leaves the map unchanged.
template <typename Map>
auto* FindIn(Map& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Adds a missing entry with default state, so a name can be pressed or set without being
// registered first.
template <typename Map>
auto& GetOrAdd(Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
  return it->second;
}

template <typename Map>
bool RegisterIn(Map& map, std::string_view name, const char* kind) {
  if (map.count(name)) {
    Log::Warning("There is already a virtual ", kind, " named ", name, " registered.");
    return false;
  }
  map.emplace(std::string(name), typename Map::mapped_type{});
  return true;
}

}  // namespace

// Null when there is no current host, so callers must check.
InputSystem* InputSystem::Current() {
  Engine* host = Engine::TryCurrent();
  return host ? &host->System<InputSystem>() : nullptr;
}

double InputSystem::Now() const { return engine_.clock().unscaledTime; }
int64_t InputSystem::Frame() const { return engine_.clock().frameCount; }

void InputSystem::PreFrame() {
  const double now = Now();
  const int64_t frame = Frame();

  // Timed holds first, so a driver pressing again in the frame a hold ends gets a fresh press.
  auto due = [now](double at) { return at >= 0 && now >= at - kTimeSlack; };
  for (auto& [name, c] : buttons_) {
    if (due(c.releaseAt)) Release(c);
  }
  for (auto& c : keys_) {
    if (due(c.releaseAt)) Release(c);
  }
  for (auto& [name, a] : axes_) {
    if (due(a.resetAt)) {
      a.value = 0;
      // Disarms the timer; otherwise each later frame would zero the axis again.
      a.resetAt = -1;
    }
  }

  // Drivers act on a snapshot, so one that adds or removes drivers does not break the walk; a driver
  // that throws is reported and the frame's input is still fixed.
  driving_.assign(drivers_.begin(), drivers_.end());
  // The snapshot shares ownership, so a driver that removes itself stays alive until its Drive has
  // returned. One removed by an earlier driver still runs this frame.
  for (auto& d : driving_) {
    try {
      d->Drive(engine_);
    } catch (...) {
      engine_.ReportException(std::current_exception(), "input driver");
    }
  }
  driving_.clear();  // a driver removed meanwhile goes now; the room stays for the next frame

  for (auto& [name, c] : buttons_) Latch(c, frame, now);
  for (auto& c : keys_) Latch(c, frame, now);
  for (auto& [name, a] : axes_) {
    a.seen = a.value;
    if (a.holdFor >= 0) {
      // The time counts from the frame that first shows the value: set for 0.5 s in the frame at
      // 2.0, it resets in the first frame at 2.5 or later. With 0 it is seen for one frame.
      a.resetAt = now + a.holdFor;
      a.holdFor = -1;
    }
  }
}

// Turns pending edges into frame numbers. A press and release between two latches set both
// downFrame and upFrame, so the game sees both edges although seenHeld stays false. A hold's time
// starts here, so even a hold of 0 is seen for one frame: releaseAt becomes now, and the next
// PreFrame releases it.
void InputSystem::Latch(Control& c, int64_t frame, double now) {
  if (c.pendingDown) c.downFrame = frame;
  if (c.pendingUp) c.upFrame = frame;
  c.pendingDown = c.pendingUp = false;
  c.seenHeld = c.held;
  if (c.holdFor >= 0) {
    if (c.held) c.releaseAt = now + c.holdFor;
    c.holdFor = -1;
  }
}

void InputSystem::Press(Control& c) {
  if (c.held) return;  // a press while held is no new press
  c.held = true;
  c.pendingDown = true;
}

void InputSystem::Release(Control& c) {
  // Clears the timers even when nothing is held, so an old hold can't cut a later press short:
  // hold for 2 s, release after 1, press again, and the new press stays down.
  c.holdFor = c.releaseAt = -1;
  if (!c.held) return;
  c.held = false;
  c.pendingUp = true;
}

// On a control already down this only replaces the remaining time and gives no new press.
void InputSystem::Hold(Control& c, double seconds) {
  Press(c);
  c.releaseAt = -1;
  c.holdFor = seconds > 0 ? seconds : 0;
}

// The edge expires by itself once the frame number moves on, so nothing has to clear it.
bool InputSystem::Pressed(const Control& c) const { return c.downFrame == Frame(); }
bool InputSystem::Released(const Control& c) const { return c.upFrame == Frame(); }

bool InputSystem::RegisterButton(std::string_view name) { return RegisterIn(buttons_, name, "button"); }
// Erasing drops the state at once: a held button then reads as not held, and no release is
// reported.
bool InputSystem::UnregisterButton(std::string_view name) { return buttons_.erase(std::string(name)) != 0; }
bool InputSystem::ButtonExists(std::string_view name) const { return buttons_.count(name) != 0; }
void InputSystem::PressButton(std::string_view name) { Press(GetOrAdd(buttons_, name)); }
void InputSystem::ReleaseButton(std::string_view name) { Release(GetOrAdd(buttons_, name)); }
void InputSystem::HoldButton(std::string_view name, double seconds) { Hold(GetOrAdd(buttons_, name), seconds); }

bool InputSystem::ButtonHeld(std::string_view name) const {
  const Control* c = FindIn(buttons_, name);
  return c && c->seenHeld;
}
bool InputSystem::ButtonPressed(std::string_view name) const {
  const Control* c = FindIn(buttons_, name);
  return c && Pressed(*c);
}
bool InputSystem::ButtonReleased(std::string_view name) const {
  const Control* c = FindIn(buttons_, name);
  return c && Released(*c);
}

bool InputSystem::RegisterAxis(std::string_view name) { return RegisterIn(axes_, name, "axis"); }
bool InputSystem::UnregisterAxis(std::string_view name) { return axes_.erase(std::string(name)) != 0; }
bool InputSystem::AxisExists(std::string_view name) const { return axes_.count(name) != 0; }

void InputSystem::SetAxis(std::string_view name, float value) {
  AxisState& a = GetOrAdd(axes_, name);
  a.value = value;
  // Cancels a timed value still running, which would otherwise reset this one to 0.
  a.holdFor = a.resetAt = -1;
}

void InputSystem::SetAxisFor(std::string_view name, float value, double seconds) {
  AxisState& a = GetOrAdd(axes_, name);
  a.value = value;
  a.resetAt = -1;
  a.holdFor = seconds > 0 ? seconds : 0;
}

float InputSystem::Axis(std::string_view name) const {
  const AxisState* a = FindIn(axes_, name);
  // Reads the latched value, not the one just set; an unknown axis reads 0.
  return a ? a->seen : 0.0f;
}

// The key's enum value is the index into keys_ and is not range-checked, so it must lie within the
// array.
void InputSystem::PressKey(Key key) { Press(keys_[static_cast<size_t>(key)]); }
void InputSystem::ReleaseKey(Key key) { Release(keys_[static_cast<size_t>(key)]); }
void InputSystem::HoldKey(Key key, double seconds) { Hold(keys_[static_cast<size_t>(key)], seconds); }
bool InputSystem::KeyHeld(Key key) const { return keys_[static_cast<size_t>(key)].seenHeld; }
bool InputSystem::KeyPressed(Key key) const { return Pressed(keys_[static_cast<size_t>(key)]); }
bool InputSystem::KeyReleased(Key key) const { return Released(keys_[static_cast<size_t>(key)]); }

void InputSystem::AddDriver(std::shared_ptr<InputDriver> driver) {
  // Drivers run in the order they were added; null is ignored.
  if (driver) drivers_.push_back(std::move(driver));
}

// Compares addresses and removes the first match only, so a driver added twice stays once.
bool InputSystem::RemoveDriver(const InputDriver* driver) {
  for (auto it = drivers_.begin(); it != drivers_.end(); ++it) {
    if (it->get() == driver) {
      drivers_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace engine
