/*
 * Walks up the node's parents to tell a nested canvas from a root one, and supplies the pixel
 * scale for layout.
 */
#include "engine/ui/UiCanvas.h"

#include "engine/Node.h"

namespace engine {

bool UiCanvas::isRootCanvas() const {
  for (Node* n = node().parent(); n; n = n->parent()) {
    if (n->GetComponent<UiCanvas>()) return false;
  }
  return true;
}

UiCanvas* UiCanvas::rootCanvas() {
  UiCanvas* top = this;
  for (Node* n = node().parent(); n; n = n->parent()) {
    if (auto* c = n->GetComponent<UiCanvas>()) top = c;
  }
  return top;
}

float UiCanvas::PixelsPerUnit() const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  // A zero or negative factor counts as 1, because UiRect::rect divides by this result.
  return scaleFactor > 0 ? scaleFactor : 1;
}

}  // namespace engine
