/*
 * Converts points between the screen and a rectangle by way of canvas coordinates. A screen-space
 * canvas, or no canvas at all, needs only an offset and a scale. A world-space canvas is reached
 * by intersecting a camera ray with its plane, and left by projecting through the camera. The
 * containment test builds on the first conversion, so a point that cannot be placed counts as
 * outside.
 */
#include "engine/ui/RectUtility.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

const UiCameraView* CameraFor(const UiCanvas& canvas, const UiCameraView* given) {
  return given ? given : &canvas.worldCamera;
}

}  // namespace

bool RectUtility::ScreenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screen, const UiCameraView* camera,
                                                     Vec2& local) {
  UiCanvas* canvas = rect.rootCanvas();
  if (!canvas || canvas->renderMode != RenderMode::WorldSpace) {
    float ppu = canvas ? canvas->PixelsPerUnit() : 1.0f;
    // On a 1920x1080 screen at 2 pixels per unit, the point (1160, 640) becomes (200, 100) / 2 =
    // (100, 50) from the canvas centre.
    Vec2 canvasPoint = (screen - Ui::screenSize() * 0.5f) / ppu;
    return rect.FromCanvas(canvasPoint, local);
  }
  const UiCameraView* cam = CameraFor(*canvas, camera);
  if (!cam->screenPointToRay) return false;
  Vec3 origin, direction;
  cam->screenPointToRay(screen, origin, direction);
  const Transform& t = canvas->transform();
  Vec3 normal = t.forward();
  Vec3 onPlane = t.TransformPoint(Vec3(rect.CanvasPosition(), 0));
  float along = Vec3::Dot(direction, normal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::fabs(along) < 1e-6f) return false;
  // The distance is measured in lengths of direction, so the hit point comes out right even if
  // direction is not a unit vector.
  float distance = Vec3::Dot(onPlane - origin, normal) / along;
  // A negative distance means the plane lies behind the ray's origin.
  if (distance < 0) return false;
  Vec3 hit = origin + direction * distance;
  return rect.FromCanvas(t.InverseTransformPoint(hit).XY(), local);
}

bool RectUtility::RectangleContainsScreenPoint(const UiRect& rect, Vec2 screen, const UiCameraView* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

bool RectUtility::LocalPointToScreenPoint(const UiRect& rect, Vec2 local, const UiCameraView* camera, Vec2& screen) {
  Vec2 canvasPoint = rect.ToCanvas(local);
  UiCanvas* canvas = rect.rootCanvas();
  if (!canvas || canvas->renderMode != RenderMode::WorldSpace) {
    float ppu = canvas ? canvas->PixelsPerUnit() : 1.0f;
    screen = canvasPoint * ppu + Ui::screenSize() * 0.5f;
    return true;
  }
  const UiCameraView* cam = CameraFor(*canvas, camera);
  if (!cam->worldToScreen) return false;
  screen = cam->worldToScreen(canvas->transform().TransformPoint(Vec3(canvasPoint, 0))).XY();
  return true;
}

Vec2 RectUtility::WorldToScreenPoint(const UiCameraView* camera, Vec3 world) {
  if (!camera || !camera->worldToScreen) return world.XY();
  return camera->worldToScreen(world).XY();
}

}  // namespace engine
