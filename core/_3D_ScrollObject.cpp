/*
 * Finds its own node's rectangle on the first frame, then tests it each frame and logs while the
 * test holds.
 */
#include "core/_3D_ScrollObject.h"

#include "engine/Log.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiRect.h"

void _3D_ScrollObject::OnFirstFrame() { RectTransformThis = &engine::UiRect::Of(node()); }

void _3D_ScrollObject::OnFrame() {
  if (engine::UiRect* rect = RectTransformThis.Get()) {
    if (engine::RectUtility::RectangleContainsScreenPoint(*rect, {0, 0})) engine::Log::Info("Here It Is");
  }
}
