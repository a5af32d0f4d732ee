/*
 * Sets the scale once, on the first frame: a screen 960 high against 1920 gives 0.5 at factor 1.
 */
#include "core/CustomUIScaler.h"

#include "engine/Node.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/ui/UiRect.h"

void CustomUIScaler::OnFirstFrame() {
  rectTransform = &engine::UiRect::Of(node());
  const float s = static_cast<float>(engine::Screen::height()) / referenceResolution.y * scaleFactor;
  transform().SetLocalScale({s, s, 1});
}
