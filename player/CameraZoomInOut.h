#pragma once
// Zoom of the player camera by field of view while "Zoom" is held: it eases the field of view toward
// the zoomed or normal value, swaps the culling mask, kicks the view on each sniper shot, and tells the
// player side and the cover walker to switch between the cover pose and the standing aim pose.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class Animator;
class Camera;
class Image;
}  // namespace engine

class CameraZoomInOut : public engine::Component {
  ENGINE_COMPONENT(CameraZoomInOut)
 public:
  /// Degrees a sniper shot adds to the field of view at once.
  static constexpr float kFireKick = 8.0f;

  engine::Ref<engine::Camera> camera;           ///< the player camera
  float minFOV = 40;                            ///< zoomed field of view, degrees (each weapon writes its own)
  float maxFOV = 60;                            ///< normal field of view, degrees
  float smoothSpeed = 2;                        ///< easing rate of the field of view, per second
  engine::Ref<engine::Animator> camAnimater;    ///< animator of the camera rig (trigger "Fire")
  uint32_t zoomOutLayers = 0xFFFFFFFFu;         ///< culling mask of the normal view
  uint32_t zoomInLayers = 0xFFFFFFFFu;          ///< culling mask of the zoomed view (the weapon writes it)
  engine::Ref<engine::Node> sniperZoom;           ///< scope overlay of the scene (not switched here)
  engine::Ref<engine::Node> sniperInnerZoom;      ///< scope overlay of the scene (not switched here)
  engine::Ref<engine::Node> machineGunInnerZoom;  ///< scope overlay of the scene (not switched here)
  engine::Ref<engine::Image> targetDetectedImage;  ///< enabled by the weapon while its aim ray meets an enemy

  /// Zooms in (field of view `minFOV`, mask `zoomInLayers`) or out; a sniper-style weapon
  /// (`isHideOnZoomOut`) shows its crosshair only while zoomed. Then the player side's
  /// "ShowHideZoomControls" (called by name, with true when zoomed out) and the walker's pose switch.
  void SetCameraZoomInOut(bool isZoomIn, bool isHideOnZoomOut);
  /// A shot: nothing for the machine gun; else the field of view jumps by kFireKick and the rig's
  /// animator gets "Fire".
  void FireBulletAnim(bool isMachinGun);
  /// The field of view eased toward, degrees.
  float targetFieldOfView() const { return targetFOV; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float targetFOV = 60;
};
