#pragma once
// An on/off switch; in a group, turning one on turns the others off.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle)
 public:
  /// Runs with the new state each time it changes (not for SetIsOnWithoutNotify).
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Changes the state and notifies when it changed; in a group that must keep one on, the toggle
  /// that is on stays on.
  void SetIsOn(bool value) { Set(value, true); }
  /// Changes the state without running onValueChanged (the group still turns the others off, silently).
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  /// Binds `method` of `target`, called with the new state.
  void AddBinding(Ref<Node> target, std::string method) { onValueChanged.AddValueBinding(target, std::move(method)); }
  /// Binds `method` of `target`, called with a fixed argument.
  void AddBinding(Ref<Node> target, std::string method, MethodArg arg) {
    onValueChanged.AddBinding(target, std::move(method), std::move(arg));
  }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A click flips the state.
  void Press() override { SetIsOn(!isOn_); }

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
