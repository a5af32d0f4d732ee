#include "engine/input/AutoplayDriver.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"

namespace engine {

void AutoplayDriver::Drive(Engine& engine) {
  now_ = engine.clock().unscaledTime;
  fingers_.Update(now_);
  if (busy()) return;
  Decide(engine);
}

bool AutoplayDriver::CanClick(const Node* node) {
  if (!node || !node->activeInHierarchy()) return false;
  const auto* control = node->GetComponent<Selectable>();
  return control && control->CanClick() == ClickResult::Clicked;
}

Node* AutoplayDriver::FindClickable(std::string_view name) {
  Engine* host = Engine::TryCurrent();
  if (!host) return nullptr;
  // Inactive ones included: the name is the cheaper test, and CanClick rules out what is not active.
  Selectable* found = host->FindFirstOfType<Selectable>(
      [&](Selectable& c) { return c.node().name == name && CanClick(&c.node()); }, true);
  return found ? &found->node() : nullptr;
}

void AutoplayDriver::Busy(double seconds) {
  ++actions_;
  busyUntil_ = now_ + seconds + reactionSeconds_;
}

bool AutoplayDriver::Hold(std::string_view button, double seconds) {
  if (!fingers_.Press(button, now_, seconds)) return false;
  Busy(seconds);
  return true;
}

bool AutoplayDriver::Press(std::string_view button) { return fingers_.Press(button, now_); }

bool AutoplayDriver::Lift(std::string_view button) { return fingers_.Lift(button); }

bool AutoplayDriver::Push(std::string_view axis, float value, double seconds) {
  return fingers_.Slide(axis, value, seconds);
}

bool AutoplayDriver::Click(std::string_view path) {
  if (Ui::ClickByPath(path) != ClickResult::Clicked) return false;
  ++clicks_;
  Busy(0);
  return true;
}

bool AutoplayDriver::Click(const Node* node) {
  // A person only taps what is on screen and live; checking first keeps a missed tap out of the log.
  // The tap goes to this very control (a path may name an earlier twin), with the checks of a person's tap.
  if (!CanClick(node)) return false;
  if (node->GetComponent<Selectable>()->Click() != ClickResult::Clicked) return false;
  ++clicks_;
  Busy(0);
  return true;
}

bool AutoplayDriver::ClickNamed(std::string_view name) { return Click(FindClickable(name)); }

void AutoplayDriver::Wait(double seconds) { Busy(seconds); }

}  // namespace engine
