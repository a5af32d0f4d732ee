#pragma once
// Beside the ads layer's controller: while enabled, answers its `loadNextScene` by loading the next
// scene of the build order in the background.
#include "engine/Component.h"

class SceneLoadingScript : public engine::Component {
  ENGINE_COMPONENT(SceneLoadingScript)
 public:
  /// Loads, in the background, the scene whose build index follows the active scene's.
  void LoadNextScene();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int handlerId_ = 0;
};
