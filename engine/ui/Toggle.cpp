#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (!group || !isActiveAndEnabled()) return;
  group->Register(*this);
  if (isOn_) group->NotifyToggleOn(*this);
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) g->Register(*this);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  ToggleGroup* g = group_.Get();
  bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // A group that keeps one toggle on does not let its only toggle that is on go off.
  if (!value && inGroup && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
  isOn_ = value;
  if (isOn_ && inGroup) g->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

}  // namespace engine
