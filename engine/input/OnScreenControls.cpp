/*
 * Builds on-screen buttons and pads, finds the one a finger could touch for a given name, and
 * keeps track of the fingers pressing them. A press goes from Fingers through Find to the
 * control's pointer events, whose bindings run the TouchButton that feeds the virtual button.
 * Slides use Find only as a permission check and then write the axis directly. Pointer handlers
 * can call back into Fingers, which is why the lifting code takes an entry out of the list before
 * raising its up event.
 */
#include "engine/input/OnScreenControls.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/PointerTrigger.h"

namespace engine {

PointerTrigger* OnScreenControls::AddButton(Node& node, std::string_view button) {
  node.AddComponent<TouchButton>()->controlName = std::string(button);
  auto* control = node.AddComponent<PointerTrigger>();
  // The bindings find the TouchButton states by the names it registers in RegisterMethods, so both
  // spellings must stay equal.
  control->onPointerDown.AddBinding(&node, "SetDownState");
  control->onPointerUp.AddBinding(&node, "SetUpState");
  return control;
}

PointerTrigger* OnScreenControls::AddPad(Node& node, std::initializer_list<std::string_view> axes) {
  for (std::string_view axis : axes) node.AddComponent<TouchButton>()->controlName = std::string(axis);
  return node.AddComponent<PointerTrigger>();
}

Selectable* OnScreenControls::Find(std::string_view name) {
  Engine* host = Engine::TryCurrent();
  if (!host) return nullptr;
  // Inactive ones included: the name is the cheaper test, and CanClick rules out what is not active.
  TouchButton* found = host->FindFirstOfType<TouchButton>(
      [&](TouchButton& t) {
        if (t.controlName != name || !t.enabled()) return false;
        const auto* control = t.node().GetComponent<Selectable>();
        return control && control->CanClick() == ClickResult::Clicked;
      },
      true);
  return found ? found->node().GetComponent<Selectable>() : nullptr;
}

bool Fingers::Press(std::string_view button, double now, double seconds) {
  auto* control = dynamic_cast<PointerTrigger*>(OnScreenControls::Find(button));
  if (!control) return false;
  Ref<PointerTrigger> held(control);
  // The down handlers may destroy the control; the Ref then turns null and no finger is recorded.
  if (control->PointerDown() != ClickResult::Clicked || !held) return false;
  // A press at 10.0 for 0.5 s is due at 10.5; -1 marks a finger that only Lift, LiftAll or a later
  // press can end.
  const double liftAt = seconds >= 0 ? now + seconds : -1;
  for (Down& d : down_) {
    if (d.button == button) {
      // One entry is kept per button name, so a finger that now lands on another control leaves
      // the old one first.
      if (d.control.Get() != control) Up(d);
      d.control = held;
      d.liftAt = liftAt;
      return true;
    }
  }
  down_.push_back({std::string(button), held, liftAt});
  return true;
}

void Fingers::Up(Down& down) {
  // A control hidden meanwhile has let its button go and forgotten the finger.
  if (PointerTrigger* control = down.control.Get()) control->PointerUp();
  down.control.Reset();
}

bool Fingers::Lift(std::string_view button) {
  auto it = std::find_if(down_.begin(), down_.end(), [&](const Down& d) { return d.button == button; });
  if (it == down_.end()) return false;
  Down lifted = std::move(*it);
  down_.erase(it);
  Up(lifted);  // after the erase: an up handler may press again
  return true;
}

bool Fingers::Slide(std::string_view axis, float value, double seconds) {
  // Zero skips the check so that an axis can still be centred after its pad was hidden.
  if (value != 0 && !OnScreenControls::Find(axis)) return false;
  InputSystem::Write([&](InputSystem& in) {
    if (seconds >= 0) {
      in.SetAxisFor(axis, value, seconds);
    } else {
      in.SetAxis(axis, value);
    }
  });
  return true;
}

void Fingers::Update(double now) {
  // Same slack as the timed holds: a lift due at 1.25 s happens in the frame that starts at 1.25 s.
  for (size_t i = 0; i < down_.size();) {
    if (down_[i].liftAt >= 0 && down_[i].liftAt <= now + 1e-9) {
      Down lifted = std::move(down_[i]);
      // The next entry moves into index i, so i stays put; an index also survives handlers that
      // add entries.
      down_.erase(down_.begin() + static_cast<long>(i));
      Up(lifted);
    } else {
      ++i;
    }
  }
}

void Fingers::LiftAll() {
  // Working on a moved-out list keeps presses made by up handlers out of this loop.
  std::vector<Down> all = std::move(down_);
  down_.clear();
  for (Down& d : all) Up(d);
}

bool Fingers::IsDown(std::string_view button) const {
  return std::any_of(down_.begin(), down_.end(), [&](const Down& d) {
    return d.button == button && d.control && d.control->isPressed();
  });
}

}  // namespace engine
