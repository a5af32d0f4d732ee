#pragma once
// The ads layer's references to its templates: the controller's and the main-thread dispatcher's.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class PluginReferencesScript : public engine::Component {
  ENGINE_COMPONENT(PluginReferencesScript)
 public:
  static inline engine::Ref<PluginReferencesScript> Instance;

  engine::Ref<engine::Node> adControllerTemplate;
  engine::Ref<engine::Node> mainThreadDispatcherTemplate;
  bool threshholdTime = false;

  void OnCreate() override { Instance = this; }
};
