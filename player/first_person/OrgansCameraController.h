#pragma once
// Keeps the organ-view camera's field of view equal to the main camera's.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/rendering/Camera.h"

class OrgansCameraController : public engine::Component {
  ENGINE_COMPONENT(OrgansCameraController)
 public:
  engine::Ref<engine::Camera> mainCamera;  ///< set in the scene

  void OnFirstFrame() override { camera_ = GetComponent<engine::Camera>(); }
  void OnFrame() override {
    engine::Camera* own = camera_.Get();
    const engine::Camera* main = mainCamera.Get();
    if (own && main) own->fieldOfView = main->fieldOfView;
  }

 private:
  engine::Ref<engine::Camera> camera_;
};
