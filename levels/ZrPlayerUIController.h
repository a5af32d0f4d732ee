#pragma once
// The player side of the wave levels. The rest of the class (health, power-ups, impact effects,
// controls and the rig references) comes with the wave levels' player-side feature.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/rendering/Camera.h"

class ZrPlayerUIController : public engine::Component {
  ENGINE_COMPONENT(ZrPlayerUIController)
 public:
  /// The scene's player side; set when it is created (the last one created wins).
  static inline engine::Ref<ZrPlayerUIController> instance;

  engine::Ref<engine::Camera> playerCamera;  ///< gameplay camera

  void OnCreate() override { instance = this; }
  /// Switches the gameplay camera on or off (cut-aways, the level end).
  void ShowHideMainCamera(bool show) {
    if (engine::Camera* camera = playerCamera.Get()) camera->SetEnabled(show);
  }
};
