#pragma once
// The first-person input state. The rest of the class (buttons, axes and the hold-to-scope gesture)
// comes with the first-person input feature.
#include "engine/Component.h"
#include "engine/Object.h"

class InputControl : public engine::Component {
  ENGINE_COMPONENT(InputControl)
 public:
  /// The player's input state; set when it starts.
  static inline engine::Ref<InputControl> instance;

  bool iszoomstart = false;  ///< "Fire" is being held for the scope
  bool zoomHold = false;     ///< the scope is requested
  bool cancelShot = false;   ///< the pending release will not shoot
  bool toggleCameraDown = false;  ///< set when the briefing hands over to play
  bool toggleCameraHold = false;  ///< set when the briefing hands over to play

  void OnFirstFrame() override { instance = this; }
};
