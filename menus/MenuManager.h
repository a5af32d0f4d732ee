#pragma once
// The back key quits the game; two scene buttons load the race-track scenes by name at once.
#include "engine/Component.h"

class MenuManager : public engine::Component {
  ENGINE_COMPONENT(MenuManager)
 public:
  static void RegisterMethods(engine::MethodTable& m);

  void OnFrame() override;
  void playCarScene();
  void playBikeScene();
};
