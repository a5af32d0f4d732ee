#pragma once
// A stage point of the survival ring: when the first-person player walks into its box trigger the
// automatic walk ends, the next stage point becomes the ring's target, the fire button and the look
// come back and the weapon in hand is refilled.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

class SurvivalCheckPoint : public engine::Component {
  ENGINE_COMPONENT(SurvivalCheckPoint)
 public:
  /// Layer of the player's colliders.
  static constexpr int kPlayerLayer = 11;
  /// Reserve rounds (and reserve limit) of the weapon in hand after an arrival.
  static constexpr int32_t kRefillAmmo = 20;

  engine::Ref<engine::Node> nextLevelPoint;  ///< the stage point the ring walks to after this one

  void OnTriggerBegin(engine::Collider& other) override;
};
