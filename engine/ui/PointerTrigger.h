#pragma once
// A control that reports a finger going down on it and lifting again (hold-to-build buttons, the
// on-screen buttons of the touch-controls kit), beside or instead of a click.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class PointerTrigger : public Selectable {
  ENGINE_COMPONENT(PointerTrigger)
 public:
  UiEvent<> onPointerDown;  ///< the finger went down on the control
  UiEvent<> onPointerUp;    ///< the finger that went down here lifted

  /// True between a down that landed and its up.
  bool isPressed() const { return pressed_; }
  /// A finger goes down, when a person could touch the control now (see Selectable::CanClick).
  ClickResult PointerDown();
  /// The finger lifts: runs onPointerUp when it was down here (wherever the control is now, as the
  /// finger that pressed it is the one lifting); NotPressed otherwise.
  ClickResult PointerUp();

  /// A control switched off while pressed forgets the finger without an up.
  void OnDisable() override { pressed_ = false; }

 protected:
  /// A click is a quick down and up.
  void Press() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
