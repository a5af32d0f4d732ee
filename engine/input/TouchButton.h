#pragma once
// An on-screen control of the touch-controls kit: the interface binds a button's press and release
// (or an arrow's) to these methods by name, and they drive the virtual button or axis `controlName`.
// A button that is hidden or switched off while pressed lets its virtual button go, as the finger on
// it can no longer lift from it.
#include <string>

#include "engine/Component.h"

namespace engine {

class TouchButton : public Component {
  ENGINE_COMPONENT(TouchButton)
 public:
  std::string controlName;  ///< the virtual button or axis this control drives

  void SetDownState();
  void SetUpState();
  void SetAxisPositiveState();
  void SetAxisNeutralState();
  void SetAxisNegativeState();

  void OnDisable() override;

  static void RegisterMethods(MethodTable& m) {
    m.Add("SetDownState", &TouchButton::SetDownState);
    m.Add("SetUpState", &TouchButton::SetUpState);
    m.Add("SetAxisPositiveState", &TouchButton::SetAxisPositiveState);
    m.Add("SetAxisNeutralState", &TouchButton::SetAxisNeutralState);
    m.Add("SetAxisNegativeState", &TouchButton::SetAxisNegativeState);
  }

 private:
  bool down_ = false;  // this control pressed its virtual button and has not released it
};

}  // namespace engine
