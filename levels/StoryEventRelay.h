#pragma once
// Sits on a story rig under its story cut-scene and hands the rig animation's two events on to it, so
// that the animation can live on the rig, which plays it from the start each time it is shown.
#include "engine/Component.h"

class StoryEventRelay : public engine::Component {
  ENGINE_COMPONENT(StoryEventRelay)
 public:
  static void RegisterMethods(engine::MethodTable& m);

  /// The story cut-scene's first event.
  void OnUpAnimationComplete();
  /// The story cut-scene's last event.
  void OnDownAnimationComplete();
};
