#pragma once
// Blinks an image half a second on, half a second off; with pauses on, a 2 s pause follows the third
// or the fourth blink.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

class BlinkImage : public engine::Component {
  ENGINE_COMPONENT(BlinkImage)
 public:
  engine::Ref<engine::Image> flashingText;
  bool isBlinkWithInterVal = false;
  int32_t count = 0;  ///< blinks since the last pause (kept when enabled again)

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  engine::Routine Blink();
};
