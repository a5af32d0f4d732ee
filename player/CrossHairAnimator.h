#pragma once
// The firing pulse and the enemy-hit mark of one crosshair image. The weapons play the pulse on each
// machine-gun burst, show the hit mark when a shot meets an enemy, and stop the pulse on zoom-out.
#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class TweenAnimation;
class UiRect;
}  // namespace engine

class CrossHairAnimator : public engine::Component {
  ENGINE_COMPONENT(CrossHairAnimator)
 public:
  engine::Ref<engine::TweenAnimation> crosshairAnimation;  ///< the firing pulse
  engine::Ref<engine::Node> enemyHitAnim;                  ///< shown by a weapon when a shot meets an enemy
  engine::Ref<engine::UiRect> rectTransform;               ///< the crosshair's rectangle

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("OnStopAnimation", &CrossHairAnimator::OnStopAnimation);
  }

  /// Puts the crosshair back to scale (1, 1, 0) and pauses its pulse.
  void OnStopAnimation();
};
