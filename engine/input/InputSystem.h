#pragma once
// Input state of one host: the touch-controls kit's virtual buttons and axes, keyboard keys, the
// cursor, and the drivers that feed them.
//
// What a frame sees is fixed at its start. Every change made during frame N (by a test between
// frames, a component's hook, an on-screen control) is seen from frame N+1; a change made by a driver
// at the start of frame N+1 is seen in that same frame. "Pressed this frame" and "released this frame"
// are then true for that one frame only, whatever the time scale, in every hook of the frame
// (fixed steps included) and between frames until the next one starts.
//
// Timed holds run on real (unscaled) time and count from the start of the frame in which the hold is
// first seen: a hold of 0.5 s at 60 frames a second is seen held in 30 frames and released in the 31st.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDriver.h"
#include "engine/input/Keys.h"

namespace engine {

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}
  /// Ends timed holds that ran out, lets the drivers act, then fixes this frame's input.
  void PreFrame() override;

  /// The current host's input, or nullptr when no host is running.
  static InputSystem* Current();
  /// f(current input), or `fallback` without a running host.
  template <typename R, typename F>
  static R Read(F&& f, R fallback) {
    InputSystem* in = Current();
    return in ? f(*in) : fallback;
  }
  /// f(current input); nothing without a running host.
  template <typename F>
  static void Write(F&& f) {
    if (InputSystem* in = Current()) f(*in);
  }

  // Virtual buttons (created on first press; reading an unknown one gives false).
  /// False (and a warning) when a button of that name is already registered.
  bool RegisterButton(std::string_view name);
  bool UnregisterButton(std::string_view name);
  bool ButtonExists(std::string_view name) const;
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  /// Down now, up once `seconds` of real time have passed from the frame it is first seen in
  /// (0: down for exactly one frame).
  void HoldButton(std::string_view name, double seconds);
  bool ButtonHeld(std::string_view name) const;
  bool ButtonPressed(std::string_view name) const;
  bool ButtonReleased(std::string_view name) const;

  // Virtual axes (created on first set; reading an unknown one gives 0).
  bool RegisterAxis(std::string_view name);
  bool UnregisterAxis(std::string_view name);
  bool AxisExists(std::string_view name) const;
  void SetAxis(std::string_view name, float value);
  /// The value now, back to 0 once `seconds` of real time have passed from the frame it is first seen in.
  void SetAxisFor(std::string_view name, float value, double seconds);
  float Axis(std::string_view name) const;

  // Keys.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void HoldKey(Key key, double seconds);
  bool KeyHeld(Key key) const;
  bool KeyPressed(Key key) const;
  bool KeyReleased(Key key) const;

  // Cursor.
  bool cursorVisible = true;
  CursorLockMode cursorLock = CursorLockMode::None;

  // Drivers, called in the order they were added at the start of every frame.
  void AddDriver(std::shared_ptr<InputDriver> driver);
  bool RemoveDriver(const InputDriver* driver);
  size_t driverCount() const { return drivers_.size(); }

 private:
  struct Control {
    bool held = false;        // state being fed
    bool seenHeld = false;    // state this frame sees
    bool pendingDown = false;
    bool pendingUp = false;
    int64_t downFrame = -1;   // frame in which the press is seen
    int64_t upFrame = -1;
    double holdFor = -1;      // timed hold waiting for the frame it is first seen in
    double releaseAt = -1;    // real time at which a timed hold ends
  };
  struct AxisState {
    float value = 0;
    float seen = 0;
    double holdFor = -1;
    double resetAt = -1;
  };

  static void Press(Control& c);
  static void Release(Control& c);
  static void Hold(Control& c, double seconds);
  bool Pressed(const Control& c) const;
  bool Released(const Control& c) const;
  void Latch(Control& c, int64_t frame, double now);
  double Now() const;
  int64_t Frame() const;

  Engine& engine_;
  std::map<std::string, Control, std::less<>> buttons_;
  std::map<std::string, AxisState, std::less<>> axes_;
  std::array<Control, static_cast<size_t>(Key::Count)> keys_{};
  std::vector<std::shared_ptr<InputDriver>> drivers_;
  std::vector<std::shared_ptr<InputDriver>> driving_;  // the frame's snapshot of drivers_
};

}  // namespace engine
