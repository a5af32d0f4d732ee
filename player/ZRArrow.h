#pragma once
// One arrow of the arrow strike. It flies nose first; the first thing it meets (after a moment to
// clear the launch, and never another arrow) it sticks in: an enemy hit zone kills its enemy, anything
// else may show an impact. Either way the strike's end is scheduled.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

namespace engine {
class RigidBody;
}

class ZRArrow : public engine::Component {
  ENGINE_COMPONENT(ZRArrow)
 public:
  /// Seconds after launch during which the arrow meets nothing (it clears the launch point).
  static constexpr float kArmSeconds = 0.25f;
  /// Damage an arrow deals to the enemy of the zone it hits: a kill.
  static constexpr float kDamage = 99999.0f;
  /// Squared speed (m²/s²) above which the arrow turns to face its flight.
  static constexpr float kFacingSpeedSqr = 0.1f;
  /// Of 1000 draws, those at or below this show no impact when the arrow meets anything but a zone.
  static constexpr int kNoEffectDraw = 800;

  engine::Ref<engine::RigidBody> rb;        ///< its body
  bool isHitted = false;                    ///< it has stuck in something
  engine::Ref<engine::Node> initialParent;  ///< the object it belongs under between strikes
  engine::AudioClipRef hitSoundEffect;      ///< kept for the scenes; not played by the arrow
  float startTime = 0;                      ///< game time it was switched on, seconds

  void OnCreate() override;
  void OnEnable() override;
  void OnFixedStep() override;
  void OnContactBegin(const engine::Contact& collision) override;
};
