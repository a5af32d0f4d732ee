#pragma once
// A tween placed in a scene: moves, turns, scales or hops its node with the settings given in the
// scene (wheel spins, button pulses, drops). See TweenComponent for when it plays.
#include "engine/tween/TweenComponent.h"

namespace engine {

class TweenAnimation : public TweenComponent {
  ENGINE_COMPONENT(TweenAnimation)
 public:
  enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, Jump, LocalJump };

  static void RegisterMethods(MethodTable& m) { TweenComponent::RegisterMethods(m); }

  Kind kind = Kind::Move;
  /// End position (metres), Euler angles (degrees) or scale, by kind.
  Vec3 endValue;
  bool isRelative = false;          ///< endValue is an offset from the start value
  RotateMode rotateMode = RotateMode::Fast;
  float jumpPower = 1;              ///< metres above the straight line (jumps)
  int jumpCount = 1;

 protected:
  Tween Build(Node& node) override;
};

}  // namespace engine
