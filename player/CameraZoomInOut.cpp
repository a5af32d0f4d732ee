/*
 * Eases the field of view toward targetFOV every frame. SetCameraZoomInOut picks that target and
 * switches the mask, crosshair, side controls and walker pose at once, so only the field of view
 * changes gradually. FireBulletAnim bumps the current value and leaves the target alone, so the
 * same easing takes the kick back out.
 */
#include "player/CameraZoomInOut.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UiRect.h"
#include "levels/FollowWayPoints.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRCrossHairController.h"

void CameraZoomInOut::OnFirstFrame() {
  // The camera's own value is the first target, so the view holds still until a zoom or a shot.
  if (engine::Camera* cam = camera.Get()) targetFOV = cam->fieldOfView;
}

void CameraZoomInOut::OnFrame() {
  engine::Camera* cam = camera.Get();
  if (!cam) return;
  // At rate 2, a frame of 0.02 s going from 60 toward 40 moves 4% of the gap, to 59.2.
  cam->fieldOfView = engine::Mathf::Lerp(cam->fieldOfView, targetFOV, engine::Time::deltaTime() * smoothSpeed);
}

void CameraZoomInOut::SetCameraZoomInOut(bool isZoomIn, bool isHideOnZoomOut) {
  targetFOV = isZoomIn ? minFOV : maxFOV;
  if (engine::Camera* cam = camera.Get()) cam->cullingMask = isZoomIn ? zoomInLayers : zoomOutLayers;
  if (isHideOnZoomOut) {
    // The crosshair controller holds the current weapon's crosshair (the weapon selection hands it over).
    ZRCrossHairController* crosshair = engine::FindFirstOfType<ZRCrossHairController>();
    if (engine::UiRect* image = crosshair ? crosshair->crosshair.Get() : nullptr) image->node().SetActive(isZoomIn);
  }
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) {
    side->node().CallMethod("ShowHideZoomControls", !isZoomIn);
  }
  // Zoomed in: stand up and aim; zoomed out: back into the cover pose.
  if (FollowWayPoints* walker = engine::FindFirstOfType<FollowWayPoints>()) walker->SetRotation(!isZoomIn);
}

void CameraZoomInOut::FireBulletAnim(bool isMachinGun) {
  if (isMachinGun) return;
  if (engine::Camera* cam = camera.Get()) cam->fieldOfView += kFireKick;
  if (engine::Animator* anim = camAnimater.Get()) anim->SetTrigger("Fire");
}
