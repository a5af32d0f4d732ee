#pragma once
// The root of an interface tree: how it is placed (over the screen, in front of a camera or in the
// world) and how many screen pixels one canvas unit takes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiCameraView.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class UiCanvas : public Component {
  ENGINE_COMPONENT(UiCanvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float scaleFactor = 1;               ///< screen pixels per canvas unit (screen-space canvases)
  float referencePixelsPerUnit = 100;  ///< sprite pixels per unit at which a sprite shows at native size
  int sortingOrder = 0;                ///< higher draws on top
  float planeDistance = 100;           ///< metres in front of the camera (ScreenSpaceCamera)
  UiCameraView worldCamera;            ///< the camera of ScreenSpaceCamera and WorldSpace canvases

  /// True when no canvas above this one holds it.
  bool isRootCanvas() const;
  /// The top-most canvas of this one's tree (itself when it is the root).
  UiCanvas* rootCanvas();
  /// Screen pixels per canvas unit; 1 for world-space canvases, which are placed by their transform.
  float PixelsPerUnit() const;
};

}  // namespace engine
