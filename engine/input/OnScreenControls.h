#pragma once
// The on-screen controls of the touch-controls kit as a finger meets them. A virtual button or axis is
// driven by the controls that carry a TouchButton naming it: a button by a PointerTrigger whose down
// and up run the TouchButton's down and up states, an axis by a pad (a control a finger can touch)
// that the finger slides over. The built-in player and input scripts press buttons and move axes only
// through such controls, and only while a person could touch them: shown, active, enabled,
// interactable and not behind a disabled canvas. A control that is hidden while pressed lets its
// button go (TouchButton).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Node;
class PointerTrigger;
class Selectable;

struct OnScreenControls {
  /// Makes `node` the on-screen button of virtual button `button`: a finger going down on it presses
  /// the button, lifting releases it.
  static PointerTrigger* AddButton(Node& node, std::string_view button);
  /// Makes `node` a pad that a finger slides over to move each of `axes`.
  static PointerTrigger* AddPad(Node& node, std::initializer_list<std::string_view> axes);
  /// The first control across the loaded scenes (active scene first, in hierarchy order) that drives
  /// `name` and that a person could touch now; nullptr when none is.
  static Selectable* Find(std::string_view name);
};

/// The fingers of one player on the screen: which on-screen buttons they hold down and until when.
class Fingers {
 public:
  /// A finger goes down on the on-screen button of `button`, to be lifted by Lift or, with `seconds`
  /// of 0 or more, by the first Update at or after real time `now` + `seconds` (0: after one frame).
  /// False, with nothing pressed, when no such button can be touched now.
  bool Press(std::string_view button, double now, double seconds = -1);
  /// Lifts the finger from the button of `button`; false when no finger is on it.
  bool Lift(std::string_view button);
  /// A finger slides over the pad of axis `axis`: the axis reads `value` for `seconds` of real time
  /// (below 0: until changed). False, with the axis left alone, when no pad of it can be touched now.
  /// A value of 0 is a finger lifted off the pad and always lands.
  bool Slide(std::string_view axis, float value, double seconds = -1);
  /// Lifts the fingers whose time is up; call at the start of each frame, before new presses.
  void Update(double now);
  /// Lifts every finger.
  void LiftAll();
  /// A finger is on the button of `button` and the button still feels it (not hidden meanwhile).
  bool IsDown(std::string_view button) const;

 private:
  struct Down {
    std::string button;
    Ref<PointerTrigger> control;
    double liftAt;  // real time; < 0: until lifted
  };
  static void Up(Down& down);
  std::vector<Down> down_;
};

}  // namespace engine
