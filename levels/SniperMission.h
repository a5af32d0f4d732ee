#pragma once
// The control lock of the sniper missions: the player does not run there, so the touch joystick and
// the run button are hidden on the first frame, and the run button stays hidden for the whole level
// whatever else shows it.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SniperMission : public engine::Component {
  ENGINE_COMPONENT(SniperMission)
 public:
  /// Name of the scene object of the run button.
  static constexpr const char* kRunButtonName = "Button-Run";

  engine::Ref<engine::Node> JoyStick;   ///< the touch joystick's parent object, found on the first frame
  engine::Ref<engine::Node> RunButton;  ///< the run button, found on the first frame

  void OnFirstFrame() override;
  void OnFrame() override;
};
