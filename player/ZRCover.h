#pragma once
// One cover spot of a wave: the kind of cover, the player's crouched and standing poses there, and the
// camera points of the cover and aim views. Read by the wave and the cover walker.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

/// Kinds of cover; the value is the animator's "CoverId" while crouched in cover.
enum class CoverType { CROUCH_LEFT = 0, CROUCH_RIGHT = 1, Tall_LEFT = 2, TALL_RIGHT = 3, Low = 4 };

class ZRCover : public engine::Component {
  ENGINE_COMPONENT(ZRCover)
 public:
  CoverType currentCoverType = CoverType::CROUCH_LEFT;  ///< kind of this spot
  engine::Vec3 aimOffset;                               ///< camera offset of the aim view, metres
  engine::Ref<engine::Node> covercamPoint;              ///< camera target of the cover view
  engine::Ref<engine::Node> aimPoint;                   ///< camera target of the aim view
  engine::Ref<engine::Node> playerPoint;                ///< the player's crouched pose in cover
  engine::Ref<engine::Node> aimPosPoint;                ///< the player's standing aim pose
  engine::Ref<engine::Node> lookAtPoint;                ///< optional point the player turns toward on arrival
  engine::Vec3 newSize{1, 1, 2};                        ///< editor display of the spot, metres
  engine::Color gizmoColor = engine::Color::Red();       ///< editor display of the spot
};
