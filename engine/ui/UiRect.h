#pragma once
// The placement of an interface element inside its parent's rectangle: anchors (fractions of the
// parent's size), the pivot (fraction of its own size), the anchored position (the pivot's offset from
// the anchors' reference point) and the size delta (size beyond the anchors' span). Units are canvas
// units; a canvas at scale factor 1 has one unit per screen pixel. The node's Transform supplies the
// scale (x, y); interface elements are not rotated.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Node;
class UiCanvas;

/// An axis-aligned rectangle: x, y of its lower-left corner, then its size.
struct Rect2D {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class UiRect : public Component {
  ENGINE_COMPONENT(UiRect)
 public:
  Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchors' reference point to the pivot
  Vec2 sizeDelta{100, 100};     ///< canvas units added to the anchors' span
  Vec2 anchorMin{0.5f, 0.5f};   ///< fractions of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};       ///< fraction of its own rectangle

  /// The UiRect of a node, added when it has none.
  static UiRect& Of(Node& node);

  /// Its rectangle relative to its pivot, in its own units (before its own scale).
  Rect2D rect() const;
  /// Size in its own units: the parent's size times the anchors' span plus the size delta; a root
  /// canvas covers the screen.
  Vec2 size() const { return rect().size(); }
  /// Sets the size delta so the size along x (axis 0) or y (axis 1) is `size` with the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// The pivot's position in the parent's units, relative to the parent's pivot.
  Vec2 localPosition() const;

  /// The parent element's rectangle (nullptr for a root canvas and a top-level element).
  UiRect* parentRect() const;
  /// The canvas at the root of this element's tree (nullptr when it has none).
  UiCanvas* rootCanvas() const;
  /// True for the rectangle of a canvas that no other canvas holds.
  bool isRootCanvas() const;

  /// The pivot's position in root-canvas units (the root canvas' centre is 0, 0).
  Vec2 CanvasPosition() const;
  /// Scale of one of its own units in root-canvas units (its and its parents' x, y scale).
  Vec2 CanvasScale() const;
  /// A point in its own units (relative to its pivot) in root-canvas units.
  Vec2 ToCanvas(Vec2 local) const;
  /// A point in root-canvas units in its own units; false when a scale is zero.
  bool FromCanvas(Vec2 canvasPoint, Vec2& local) const;
};

}  // namespace engine
