#pragma once
// Conversions between screen pixels, world points and interface rectangles. Screen-space canvases
// map straight to the screen (their centre is the screen's centre, one unit is scaleFactor pixels); a
// world-space canvas is placed by its node's transform and needs a camera's ray.
#include "engine/Math.h"
#include "engine/ui/UiCameraView.h"

namespace engine {

class UiRect;

struct RectUtility {
  /// A screen point as a point of `rect` in its own units, relative to its pivot. `camera` serves a
  /// world-space canvas (nullptr: the canvas' own camera); screen-space canvases need none. False when
  /// the point cannot be placed: no camera ray, a ray along or away from the canvas, a zero scale.
  static bool ScreenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screen, const UiCameraView* camera,
                                                 Vec2& local);
  /// True when the screen point falls inside `rect` (edges included).
  static bool RectangleContainsScreenPoint(const UiRect& rect, Vec2 screen, const UiCameraView* camera = nullptr);
  /// Where a point of `rect` (its own units, relative to its pivot) shows on the screen; false for a
  /// world-space canvas without a camera.
  static bool LocalPointToScreenPoint(const UiRect& rect, Vec2 local, const UiCameraView* camera, Vec2& screen);
  /// A world point on the screen through `camera`; without one, the point's x and y (the world of a
  /// screen-space overlay is the screen itself).
  static Vec2 WorldToScreenPoint(const UiCameraView* camera, Vec3 world);
};

}  // namespace engine
