#pragma once
// Kicks a spine bone back on each shot (an animation event) and lets it settle after the frame's
// animation, at `returnSpeed` of the way per second.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SpineRecoil : public engine::Component {
  ENGINE_COMPONENT(SpineRecoil)
 public:
  engine::Ref<engine::Node> spineBone;
  float recoilAmount = 10;  ///< degrees
  float returnSpeed = 5;

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void OnLateFrame() override;
  /// Sets the kick: recoilAmount degrees back and up to 5 degrees aside.
  void ApplySpineRecoil();

  const engine::Quat& currentRecoil() const { return currentRecoilRotation; }

 private:
  engine::Quat originalSpineRotation = engine::Quat::Identity();
  engine::Quat currentRecoilRotation = engine::Quat::Identity();
};
