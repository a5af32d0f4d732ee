/*
 * Holds the member toggles as handles and turns the others off when one goes on. Toggles register
 * when enabled and unregister when disabled; Toggle::Set stores its own state before calling
 * NotifyToggleOn, which leaves that toggle alone.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
  for (const auto& t : toggles_) {
    if (t.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  // Handles of destroyed toggles are dropped along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (Toggle* p = t.Get()) out.push_back(p);
  }
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out = Toggles();
  std::erase_if(out, [](Toggle* t) { return !t->isOn(); });
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::TurnOff(const Toggle* except, bool notify) {
  // Handles, not pointers: a listener may destroy another member.
  const std::vector<Ref<Toggle>> members = toggles_;
  // Walking a copy also keeps the loop valid when a listener adds or removes members.
  for (const auto& ref : members) {
    Toggle* t = ref.Get();
    if (!t || t == except || !t->isOn()) continue;
    // Straight to the state: the group's own rule must not keep the old one on.
    t->isOn_ = false;
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) { TurnOff(&toggle, notify); }

void ToggleGroup::SetAllTogglesOff(bool notify) { TurnOff(nullptr, notify); }

void ToggleGroup::OnFirstFrame() {
  if (allowSwitchOff) return;
  std::vector<Toggle*> members = Toggles();
  if (members.empty()) return;
  std::vector<Toggle*> on = ActiveToggles();
  // The earliest registered toggle that is on wins, or the earliest registered of all when none is
  // on.
  Toggle& keep = on.empty() ? *members.front() : *on.front();
  if (!keep.isOn()) keep.SetIsOn(true);
  // SetIsOn is skipped when keep was already on, so this call is what turns off any others that
  // started on.
  NotifyToggleOn(keep);
}

}  // namespace engine
