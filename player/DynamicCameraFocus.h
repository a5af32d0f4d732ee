#pragma once
// A slow idle drift for a scene camera: it sways around the pose it started with, by small amounts of
// position and rotation that follow sine waves of game time.
#include "engine/Component.h"
#include "engine/Math.h"

class DynamicCameraFocus : public engine::Component {
  ENGINE_COMPONENT(DynamicCameraFocus)
 public:
  float smoothSpeed = 0.125f;         ///< fraction of the way to the wanted pose taken each frame
  float subtleMovementAmount = 0.5f;  ///< metres of sway
  float subtleRotationAmount = 1;     ///< degrees of sway
  float movementSpeed = 0.5f;         ///< radians per second of game time
  float rotationSpeed = 0.5f;         ///< radians per second of game time

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  engine::Vec3 initialPosition;
  engine::Quat initialRotation;
};
