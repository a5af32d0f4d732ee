#pragma once
// The camera of the arrow strike: it rides behind the followed arrow and, once the arrow is within
// switchDistance of the target, turns to the target itself; the hit sound plays once per strike as
// the arrow comes within 18 m. What stands between the camera and what it follows is drawn
// see-through from each new target until the next one, or until the camera is switched off.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"

namespace engine {
class MeshRenderer;
}
class ZRDropArrow;

class ZRCameraFollow : public engine::Component {
  ENGINE_COMPONENT(ZRCameraFollow)
 public:
  /// Metres from the target within which the followed arrow makes the hit sound play.
  static constexpr float kHitSoundDistance = 18.0f;

  engine::Ref<ZRDropArrow> dropArrow;            ///< its controller
  engine::Ref<engine::Node> target;              ///< what it follows
  engine::Vec3 offset{0, 2, -6};                 ///< place behind the target, in the target's frame, metres
  float followSpeed = 5;                         ///< catch-up rate of the position, per second
  engine::Ref<engine::Node> pointB;              ///< the strike's target
  float switchDistance = 5;                      ///< metres from pointB at which it turns to pointB
  float rotationSpeed = 5;                       ///< catch-up rate of the rotation, per second
  uint32_t obstructionLayers = 0;                ///< layers that may block the view
  float hideDuration = 6;                        ///< kept for the scenes; not used by the camera
  engine::MaterialRef semiMaterial;              ///< see-through material

  /// Follows `newTarget`: the camera jumps behind it, looks at it and clears the view toward it.
  void SetTarget(engine::Node* newTarget);

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

  /// True once the camera follows pointB.
  bool onTarget() const { return isFocusingOnTargetB; }

 private:
  bool isFocusingOnTargetB = false;
  bool isSoundPlayed = false;
  std::vector<engine::Ref<engine::MeshRenderer>> hiddenRenderers;
  std::vector<engine::MaterialRef> hiddenMetarils;
};
