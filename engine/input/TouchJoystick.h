#pragma once
// An on-screen stick of the touch-controls kit: the finger's offset from the stick's centre, at most
// one unit long, drives two virtual axes (by default the look stick's "Joystick Look X" and
// "Joystick Look Y"); lifting the finger, or the stick going away, puts both back to 0.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class TouchJoystick : public Component {
  ENGINE_COMPONENT(TouchJoystick)
 public:
  std::string horizontalAxis = "Joystick Look X";  ///< the virtual axis of the stick's x
  std::string verticalAxis = "Joystick Look Y";    ///< the virtual axis of the stick's y

  /// The stick pushed by `offset` from its centre; an offset longer than 1 is cut to length 1.
  void Push(Vec2 offset);
  /// The finger lifts: both axes 0.
  void Release();
  /// Where the stick stands now.
  Vec2 value() const { return value_; }

  /// A stick switched off lets go.
  void OnDisable() override;

 private:
  Vec2 value_;
};

}  // namespace engine
