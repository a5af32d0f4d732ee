#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  ENGINE_COMPONENT(ToggleGroup)
 public:
  ToggleGroup() = default;
  /// A copy starts with no members: its toggles join it when they are enabled.
  ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

  bool allowSwitchOff = false;  ///< true: all toggles may be off

  bool AnyTogglesOn() const;
  /// The member toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;
  /// The enabled member toggles, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  /// Turns every member off, even when switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);
  /// Turns every member but `toggle` off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);

  /// Once everything has woken: without switch-off, exactly one member is on (the first one on, else the first).
  void OnFirstFrame() override;

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void TurnOff(const Toggle* except, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
