#pragma once
// The hand grip of one weapon model: when the model is switched on, the player's aim IK takes its
// hand points, so the hands follow the gun that is shown.
#include "engine/Component.h"
#include "engine/Node.h"
#include "player/AnimationIK.h"

class ZRWeaponIK : public engine::Component {
  ENGINE_COMPONENT(ZRWeaponIK)
 public:
  AnimationIK::IKPointsClass IKPoints;     ///< right-hand and left-hand grip points of this model
  bool ikActive = false;                   ///< hand IK on while this model is held
  engine::Ref<AnimationIK> animationIK;    ///< the player's aim IK

  void OnEnable() override;
};
