#pragma once
// Logs when its rectangle covers the screen's corner point (0, 0); a check left in a scroll view.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class UiRect;
}

class _3D_ScrollObject : public engine::Component {
  ENGINE_COMPONENT(_3D_ScrollObject)
 public:
  engine::Ref<engine::UiRect> RectTransformThis;
  engine::Ref<engine::Node> mainCam;  ///< not read

  void OnFirstFrame() override;
  void OnFrame() override;
};
