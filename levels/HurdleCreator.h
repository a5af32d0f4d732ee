#pragma once
// A hurdle marker of the cover-shooter levels: on its first frame it puts one hurdle, picked at random
// from the level manager's hurdle templates, at its own place as its child. Its size and colour only
// draw the marker in the level editor.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

class HurdleCreator : public engine::Component {
  ENGINE_COMPONENT(HurdleCreator)
 public:
  engine::Vec3 newSize{1, 1, 2};                 ///< the marker's wire box, metres
  engine::Color gizmoColor{0, 1, 0, 1};          ///< the marker's colour

  void OnFirstFrame() override;
};
