/*
 * Converts between 0..1 scroll positions and the content's anchored position. On an axis that can
 * scroll, the content's place decides what is read, so moving the content directly also changes
 * the position; otherwise stored_ answers.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Node.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRect* ScrollView::View() const {
  if (UiRect* v = viewport.Get()) return v;
  return node().GetComponent<UiRect>();
}

float ScrollView::Hidden(int axis) const {
  UiRect* c = content.Get();
  UiRect* v = View();
  if (!c || !v) return 0;
  Vec2 extra = c->size() - v->size();
  return axis == 0 ? extra.x : extra.y;
}

float ScrollView::Position(int axis) const {
  float hidden = Hidden(axis);
  if (hidden <= 0) return axis == 0 ? stored_.x : stored_.y;
  const Vec2 at = content->anchoredPosition;
  // Sideways the content moves left as the position grows; upward it moves down as the position grows.
  float p = axis == 0 ? -at.x / hidden : 1.0f - at.y / hidden;
  return Mathf::Clamp01(p);
}

void ScrollView::Place(int axis, float value) {
  // The value is stored even when the content can scroll, so it is what Position returns if the
  // content later fits the viewport.
  value = Mathf::Clamp01(value);
  (axis == 0 ? stored_.x : stored_.y) = value;
  float hidden = Hidden(axis);
  if (hidden > 0) {
    Vec2& at = content->anchoredPosition;
    if (axis == 0) {
      // With 300 units hidden, 0.25 gives x = -75, or y = 225 on the vertical axis; Position turns
      // either back into 0.25.
      at.x = -value * hidden;
    } else {
      at.y = (1.0f - value) * hidden;
    }
  }
}

void ScrollView::SetPosition(int axis, float value) {
  Vec2 before = normalizedPosition();
  Place(axis, value);
  NotifyIfMoved(before);
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  Vec2 before = normalizedPosition();
  // Both axes are placed before the comparison, so a diagonal move notifies once.
  Place(0, position.x);
  Place(1, position.y);
  NotifyIfMoved(before);
}

void ScrollView::NotifyIfMoved(Vec2 before) {
  Vec2 after = normalizedPosition();
  if (after.x != before.x || after.y != before.y) onValueChanged.Invoke(after);
}

}  // namespace engine
