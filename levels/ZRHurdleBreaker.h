#pragma once
// A hurdle between the player and the enemies that soaks up shots. Every hit deals it 10 (the player's
// weapon, the AI shooters' pellets, the jeep gunner). The first hit swaps the intact model for the
// breakable one; as the health lost passes each of the break thresholds (percent of the full health),
// the next loose piece is thrown off with an effect and a sound, one piece per hit at most.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

namespace engine {
class ParticleSystem;
}

class ZRHurdleBreaker : public engine::Component {
  ENGINE_COMPONENT(ZRHurdleBreaker)
 public:
  /// Seconds a hurdle that was broken up whole stays hidden before it is destroyed.
  static constexpr float kDestroyDelay = 5;
  /// Size of a thrown piece's random push, and the lift a piece broken off by a hit gets on top.
  static constexpr float kPieceImpulse = 5;
  static constexpr float kPieceLift = 1;

  engine::Ref<engine::Node> actualHurdle;          ///< intact model, shown until the first hit
  engine::Ref<engine::Node> expectedHurdle;        ///< breakable model of pieces, shown from the first hit
  float maxHealth = 100;                           ///< full health
  float currentHealth = 0;                         ///< set to maxHealth on the first frame
  std::vector<engine::Ref<engine::Node>> pieces;   ///< loose pieces in breaking order (kinematic bodies)
  std::vector<float> breakThresholds{20, 40, 60};  ///< percent of maxHealth lost per piece, ascending
  int32_t currentThresholdIndex = 0;               ///< next threshold, and next piece
  engine::Ref<engine::ParticleSystem> breakEffect; ///< played at each break
  engine::AudioClipRef breakSound;                 ///< played at the hurdle's position at each break

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override { currentHealth = maxHealth; }
  /// One hit: shows the breakable model, takes the damage and breaks the next piece when the health
  /// has fallen to the next threshold's limit. A spent hurdle takes no more.
  void TakeDamage(float damage);
  /// Throws off every piece still attached and removes the hurdle (hidden now, destroyed later).
  void DestroyHurdle();
  /// The health at or below which threshold `index` breaks its piece, in 32-bit floats:
  /// maxHealth × (threshold / −100 + 1), so 40 percent of 100 gives 60.000004, 60 percent 39.999996.
  float BreakLimit(size_t index) const;

 private:
  void BreakPiece();
  void Throw(engine::Node& piece, engine::Vec3 impulse);
  void PlayBreak();
};
