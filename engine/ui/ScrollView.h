#pragma once
// A scrolling window over a larger content rectangle. The content sits at the top left of the
// viewport at anchored position (0, 0); a normalized position of (0, 1) shows that corner, (1, 0)
// the bottom right. When the content is no larger than the viewport along an axis, the position set
// is kept and the content does not move.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiRect;

class ScrollView : public Component {
  ENGINE_COMPONENT(ScrollView)
 public:
  Ref<UiRect> content;     ///< the rectangle that moves
  Ref<UiRect> viewport;    ///< the window (empty: the scroll view's own rectangle)
  bool horizontal = true;  ///< scrolls sideways
  bool vertical = true;    ///< scrolls up and down
  Vec2 velocity{0, 0};     ///< canvas units per second of a fling (nothing flings headless)
  /// Runs with the new normalized position when a setter changes it.
  UiEvent<Vec2> onValueChanged;

  /// 0..1 on each axis; read from the content's place when the content can scroll along that axis.
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 position);
  /// 0 left .. 1 right.
  float horizontalNormalizedPosition() const { return Position(0); }
  void SetHorizontalNormalizedPosition(float value) { SetPosition(0, value); }
  /// 0 bottom .. 1 top.
  float verticalNormalizedPosition() const { return Position(1); }
  void SetVerticalNormalizedPosition(float value) { SetPosition(1, value); }
  /// Ends a fling.
  void StopMovement() { velocity = {0, 0}; }

 private:
  float Position(int axis) const;
  void SetPosition(int axis, float value);
  void Place(int axis, float value);
  void NotifyIfMoved(Vec2 before);
  /// How far the content reaches beyond the viewport along an axis (canvas units; <= 0: no scrolling).
  float Hidden(int axis) const;
  UiRect* View() const;

  Vec2 stored_{0, 1};
};

}  // namespace engine
