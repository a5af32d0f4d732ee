#pragma once
// A hurdle between the player and the enemies that soaks up shots. This first form takes the damage;
// the model swap, the breaking pieces and their effects come with the breakable-hurdle feature.
#include "engine/Component.h"

class ZRHurdleBreaker : public engine::Component {
  ENGINE_COMPONENT(ZRHurdleBreaker)
 public:
  float maxHealth = 100;   ///< full health
  float currentHealth = 0; ///< set to maxHealth on the first frame

  void OnFirstFrame() override { currentHealth = maxHealth; }
  /// One hit (10 from every weapon); a spent hurdle takes no more.
  void TakeDamage(float damage) {
    if (currentHealth <= 0) return;
    currentHealth -= damage;
  }
};
