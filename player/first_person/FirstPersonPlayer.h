#pragma once
// The first-person player of the hunting scenes. The rest of the class (health, damage entry, zoom and
// death hand-over) comes with the first-person player feature.
#include "engine/Component.h"
#include "engine/Object.h"

class FirstPersonPlayer : public engine::Component {
  ENGINE_COMPONENT(FirstPersonPlayer)
 public:
  /// The scene's player; set when it is created.
  static inline engine::Ref<FirstPersonPlayer> instance;

  bool paused = false;  ///< the pause panel or a dialog holds the player still

  void OnCreate() override { instance = this; }
};
