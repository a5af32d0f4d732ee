#pragma once
// The base of a built-in player. Each frame it looks at the game and may act, but only as a person
// at the screen could: hold and release virtual buttons, push axes, and click controls that are on
// screen and clickable. It does one thing at a time and takes a person's reaction time between one
// action and the next, so a derived player only says what to do next (Decide) and the base paces it.
//
// All times are real (unscaled) seconds of the host's clock, so slow motion does not slow the player's
// hands and a run with the same seed and input is the same run.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputDriver.h"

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

  /// Holds virtual button `button` for `seconds`; busy until it is released and the reaction time has passed.
  void Hold(std::string_view button, double seconds);
  /// Sets virtual axis `axis` to `value` for `seconds` (a thumb on a stick); does not make the player busy.
  void Push(std::string_view axis, float value, double seconds);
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

  double reactionSeconds_;
  double now_ = 0;
  double busyUntil_ = 0;
  uint64_t actions_ = 0;
  uint64_t clicks_ = 0;
};

}  // namespace engine
