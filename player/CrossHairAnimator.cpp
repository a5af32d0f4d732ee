/*
 * Ends the firing pulse by resetting the crosshair's scale and pausing its tween, each skipped
 * when its reference is empty.
 */
#include "player/CrossHairAnimator.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UiRect.h"

void CrossHairAnimator::OnStopAnimation() {
  if (engine::UiRect* rect = rectTransform.Get()) rect->transform().SetLocalScale(engine::Vec3{1, 1, 0});
  if (engine::TweenAnimation* pulse = crosshairAnimation.Get()) pulse->Pause();
}
