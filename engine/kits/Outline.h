#pragma once
// The outline effect on an object (a highlighted animal, a civilian to save): drawn while the
// component is enabled on an active node. The game switches it on and off and may change its look.
#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Outline : public Component {
  ENGINE_COMPONENT(Outline)
 public:
  /// Which parts of the outline are drawn.
  enum class Mode { All, Visible, Hidden };

  Color color = Color::White();
  float width = 2;               ///< pixels
  Mode mode = Mode::All;

  /// Drawn now: enabled on an active node.
  bool shown() const { return isActiveAndEnabled(); }
  /// Outlines drawn now across the loaded scenes.
  static int ShownCount();
};

}  // namespace engine
