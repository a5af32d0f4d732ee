#pragma once
// The base of a built-in player. Each frame it looks at the game and may act, but only as a person
// at the screen could: put a finger on the on-screen button of a virtual button and lift it, slide
// over the pad of an axis, and click controls, each only while it is on screen and live
// (OnScreenControls.h): a hidden or inactive control cannot be pressed. It does one thing at a time and takes a person's reaction time between one
// action and the next, so a derived player only says what to do next (Decide) and the base paces it.
//
// All times are real (unscaled) seconds of the host's clock, so slow motion does not slow the player's
// hands and a run with the same seed and input is the same run.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputDriver.h"
#include "engine/input/OnScreenControls.h"

namespace engine {

class Node;

class AutoplayDriver : public InputDriver {
 public:
  /// `reactionSeconds`: the pause after each action before the next decision, real seconds.
  explicit AutoplayDriver(double reactionSeconds = 0.35) : reactionSeconds_(reactionSeconds) {}

  /// Calls Decide once the last action and its reaction time are over.
  void Drive(Engine& engine) final;

  /// An action (a hold, a click, a wait) or its reaction time is still under way.
  bool busy() const { return now_ + 1e-9 < busyUntil_; }
  /// Actions taken so far (holds, clicks that landed, waits).
  uint64_t actions() const { return actions_; }
  /// Clicks that landed so far.
  uint64_t clicks() const { return clicks_; }
  /// Real seconds of the frame being driven.
  double now() const { return now_; }

  /// True when a person could click the control on `node` now (active, enabled, interactable, shown).
  static bool CanClick(const Node* node);
  /// The first node named `name` across the loaded scenes (active scene first, in hierarchy order)
  /// whose control a person could click now; nullptr when none is.
  static Node* FindClickable(std::string_view name);

 protected:
  /// Looks at the game and starts at most one action. Not called while busy.
  virtual void Decide(Engine& engine) = 0;

  /// Holds the on-screen button of virtual button `button` for `seconds`; busy until it is lifted and the
  /// reaction time has passed. False (and not busy) when no such button can be touched now.
  bool Hold(std::string_view button, double seconds);
  /// Puts a finger on the on-screen button of `button` until Lift; false when none can be touched now.
  bool Press(std::string_view button);
  /// Lifts the finger from the button of `button` (a finger can always be lifted); false when none was on it.
  bool Lift(std::string_view button);
  /// A finger is on the button of `button` and the button still feels it (it was not hidden meanwhile).
  bool Pressed(std::string_view button) const { return fingers_.IsDown(button); }
  /// Slides a thumb over the pad of virtual axis `axis`: it reads `value` for `seconds`; does not make
  /// the player busy. False when no pad of it can be touched now (0, a lifted thumb, always lands).
  bool Push(std::string_view axis, float value, double seconds);
  /// Clicks the control at `path` through Ui::ClickByPath; true (and busy for the reaction time) when it landed.
  bool Click(std::string_view path);
  /// Clicks the control on `node` as Ui::ClickByPath would; false when a person could not click it now.
  bool Click(const Node* node);
  /// Clicks the first clickable control named `name` (see FindClickable).
  bool ClickNamed(std::string_view name);
  /// Does nothing for `seconds`.
  void Wait(double seconds);

 private:
  void Busy(double seconds);

  Fingers fingers_;
  double reactionSeconds_;
  double now_ = 0;
  double busyUntil_ = 0;
  uint64_t actions_ = 0;
  uint64_t clicks_ = 0;
};

}  // namespace engine
