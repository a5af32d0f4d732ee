#pragma once
// Creates one copy of a scene's content template on its first frame.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SceneController : public engine::Component {
  ENGINE_COMPONENT(SceneController)
 public:
  engine::Ref<engine::Node> sceneTemplate;

  void OnFirstFrame() override;
};
