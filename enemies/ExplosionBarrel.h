#pragma once
// A barrel that catches fire where a shot hits it. This first form lights the fire at the first hit;
// the delayed explosion and its area damage come with the explosive-barrel feature.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/physics/Physics.h"

class ExplosionBarrel : public engine::Component {
  ENGINE_COMPONENT(ExplosionBarrel)
 public:
  engine::Ref<engine::Node> fireEffect;  ///< fire effect, off until the first hit

  void OnEnable() override {
    if (engine::Node* fire = fireEffect.Get()) fire->SetActive(false);
  }
  /// A shot hit the barrel: the fire starts at the hit point, facing along the hit normal (first hit only).
  void OnHit(const engine::RayHit& hit) {
    engine::Node* fire = fireEffect.Get();
    if (!fire || fire->activeSelf()) return;
    fire->transform.SetPositionAndRotation(hit.point, engine::Quat::LookRotation(hit.normal));
    fire->SetActive(true);
  }
};
