#pragma once
// A wave enemy that stands still: a target placed in the scene (a figure behind a window) that belongs
// to a wave, counts toward the level's kill target, flinches while it is being hit and plays its
// death animation. It does not move, aim or shoot.
#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"

class ZRWave;

class ZRStaticEnemy : public ZREnemyMain {
  ENGINE_COMPONENT(ZRStaticEnemy)
 public:
  /// Seconds after the last hit at which the flinch ends.
  static constexpr float kHitReactionSeconds = 0.08f;

  engine::Ref<engine::Node> healthBarBg;        ///< background of the health bar
  engine::Ref<engine::Image> healthBarImage;    ///< health bar fill
  engine::Ref<engine::Animator> animator;       ///< "IsHit" (bool) and "Dead" (trigger)
  engine::Ref<ZRWave> wave;                     ///< the wave this target belongs to

  /// Joins its wave and raises the HUD's kill target by one.
  void OnFirstFrame() override;
  /// Ends the flinch kHitReactionSeconds after the last hit.
  void OnFrame() override;
  /// Takes `damage` off the health (point and explosive flag unused); at 0 or below it dies, leaves
  /// its wave and reports the kill to the HUD. Nothing once dead.
  void TakeDamage(float damage, engine::Vec3 hitPoint, bool explosiveForce) override;

  /// The flinch is on.
  bool reactingToHit() const { return isReactingToHit; }

 private:
  bool isReactingToHit = false;
  float lastHitTime = 0;  // game time of the last hit, seconds
};
