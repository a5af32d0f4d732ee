#pragma once
// Draws its canvas over everything while it is enabled, and through the camera while it is not.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class UiCanvas;
}

class MainMenuCameraController : public engine::Component {
  ENGINE_COMPONENT(MainMenuCameraController)
 public:
  engine::Ref<engine::UiCanvas> canvas;

  void OnEnable() override;
  void OnDisable() override;
};
