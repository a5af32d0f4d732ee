#pragma once
// Moves and turns its node at fixed rates each frame (scene decoration: fans, floating pickups).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class AutoMoveAndRotate : public Component {
  ENGINE_COMPONENT(AutoMoveAndRotate)
 public:
  Vec3 moveUnitsPerSecond{};      ///< metres per second, in its own axes unless `moveInWorld`
  Vec3 rotateDegreesPerSecond{};  ///< degrees per second about its own axes unless `rotateInWorld`
  bool moveInWorld = false;
  bool rotateInWorld = false;
  bool ignoreTimescale = false;   ///< real time instead of game time

  void OnFrame() override;
};

}  // namespace engine
