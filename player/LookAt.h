#pragma once
// The root of the last-bullet camera: created by a weapon at the player camera's pose when the shot
// that kills the last enemy is fired, it closes the scope view, turns toward the target and, on its
// first frame, switches its bullet on; it removes itself 4 s of game time later.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class movebullet;

class LookAt : public engine::Component {
  ENGINE_COMPONENT(LookAt)
 public:
  /// Game seconds from the first frame to the removal of this object.
  static constexpr float kLifetime = 4.0f;

  engine::Ref<engine::Node> Lastbullet;  ///< the bullet object (inactive in the template)

  /// Closes the scope view when the HUD's scope overlay is up; turns toward MConstants::LastBulletTarget.
  void OnCreate() override;
  /// Switches the bullet on; this object goes kLifetime seconds later.
  void OnFirstFrame() override;

  /// The bullet's component, for the weapon to hand it the hit point; nullptr without one.
  movebullet* Bullet() const;
};
