/*
 * Works out sizes and positions on demand by recursing through the parents; nothing is cached, so
 * a changed anchor, size or scale shows in the next call. Sizes come down from the root canvas or,
 * where there is no parent rectangle, from the screen. Positions and scales are chained into
 * root-canvas units, and FromCanvas undoes ToCanvas.
 */
#include "engine/ui/UiRect.h"

#include "engine/Node.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCanvas.h"

namespace engine {
namespace {

// A top-level element without a canvas is laid out in the screen, centred like a root canvas.
Rect2D ScreenRect() {
  Vec2 s = Ui::screenSize();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

}  // namespace

UiRect& UiRect::Of(Node& node) {
  if (auto* r = node.GetComponent<UiRect>()) return *r;
  return *node.AddComponent<UiRect>();
}

UiRect* UiRect::parentRect() const {
  if (isRootCanvas()) return nullptr;
  Node* p = node().parent();
  // Only the direct parent counts: if it has no UiRect, the element is laid out in the screen even
  // when a node higher up has one.
  return p ? p->GetComponent<UiRect>() : nullptr;
}

bool UiRect::isRootCanvas() const {
  auto* c = node().GetComponent<UiCanvas>();
  return c && c->isRootCanvas();
}

UiCanvas* UiRect::rootCanvas() const {
  UiCanvas* top = nullptr;
  for (Node* n = &node(); n; n = n->parent()) {
    if (auto* c = n->GetComponent<UiCanvas>()) top = c;
  }
  return top;
}

Rect2D UiRect::rect() const {
  Vec2 size;
  auto* canvas = node().GetComponent<UiCanvas>();
  if (canvas && canvas->isRootCanvas()) {
    // A screen-space root canvas covers the screen; a world-space one is as big as its size delta.
    size = canvas->renderMode == RenderMode::WorldSpace ? sizeDelta : Ui::screenSize() / canvas->PixelsPerUnit();
  } else {
    UiRect* parent = parentRect();
    Vec2 parentSize = parent ? parent->size() : ScreenRect().size();
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 800 *
    // 0.5 + 20 = 420.
    size = Vec2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
  UiRect* parent = parentRect();
  Vec2 parentSize = parent ? parent->size() : ScreenRect().size();
  if (axis == 0) {
    // Solves the formula in rect() for the size delta: a width of 300 over an anchor span of 400
    // gives -100.
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  } else {
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
  }
}

Vec2 UiRect::localPosition() const {
  if (isRootCanvas()) return {0, 0};
  UiRect* parent = parentRect();
  Rect2D area = parent ? parent->rect() : ScreenRect();
  // The anchors' reference point is where the pivot would sit if the element filled its anchors.
  Vec2 reference = area.min() + Vec2::Scale(area.size(), anchorMin + Vec2::Scale(anchorMax - anchorMin, pivot));
  // For a parent spanning x from -400 to 400, anchors 0.25 and 0.75 and pivot 0, the reference is
  // -400 + 800 * 0.25 = -200.
  return reference + anchoredPosition;
}

Vec2 UiRect::CanvasScale() const {
  // The root canvas defines the units, so its own transform scale is left out.
  if (isRootCanvas()) return {1, 1};
  UiRect* parent = parentRect();
  Vec2 own = transform().localScale().XY();
  return parent ? Vec2::Scale(parent->CanvasScale(), own) : own;
}

Vec2 UiRect::CanvasPosition() const {
  if (isRootCanvas()) return {0, 0};
  UiRect* parent = parentRect();
  if (!parent) return localPosition();
  return parent->ToCanvas(localPosition());
}

Vec2 UiRect::ToCanvas(Vec2 local) const { return CanvasPosition() + Vec2::Scale(CanvasScale(), local); }

bool UiRect::FromCanvas(Vec2 canvasPoint, Vec2& local) const {
  Vec2 s = CanvasScale();
  // A zero scale cannot be divided out; `local` is then left unchanged.
  if (s.x == 0 || s.y == 0) return false;
  Vec2 d = canvasPoint - CanvasPosition();
  local = {d.x / s.x, d.y / s.y};
  return true;
}

}  // namespace engine
