#pragma once
// Scales its interface rectangle by screen height / reference height x `scaleFactor`.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class UiRect;
}

class CustomUIScaler : public engine::Component {
  ENGINE_COMPONENT(CustomUIScaler)
 public:
  engine::Vec2 referenceResolution{1080, 1920};
  float scaleFactor = 1;
  engine::Ref<engine::UiRect> rectTransform;

  void OnFirstFrame() override;
};
