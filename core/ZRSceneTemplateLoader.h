#pragma once
// Creates one copy of a scene's content template when it is created.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ZRSceneTemplateLoader : public engine::Component {
  ENGINE_COMPONENT(ZRSceneTemplateLoader)
 public:
  engine::Ref<engine::Node> sceneTemplate;

  void OnCreate() override;
};
