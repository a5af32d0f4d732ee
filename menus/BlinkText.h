#pragma once
// Blinks a label for as long as it is enabled: 0.3 s shown, 0.3 s hidden.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Label;
}

class BlinkText : public engine::Component {
  ENGINE_COMPONENT(BlinkText)
 public:
  engine::Ref<engine::Label> flashingText;

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  engine::Routine Blink();
};
