#pragma once
// The arrow-strike power-up of the wave levels: a volley of arrows launched from around the player
// camera onto one enemy of the current wave. The strike camera rides the first arrow and turns to the
// target near the end; an arrow that meets an enemy hit zone kills the enemy; 3 s after the first
// impact the volley is put away and the player side gets its controls and gameplay camera back. A
// volley that meets nothing at all is put away as well, once its flight time is over.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

class ZRCameraFollow;

class ZRDropArrow : public engine::Component {
  ENGINE_COMPONENT(ZRDropArrow)
 public:
  /// Seconds from the first impact to the end of the strike.
  static constexpr float kResetDelay = 3.0f;
  /// Torque given to each arrow at launch, about the world x axis (N·m).
  static constexpr float kLaunchTorque = 10.0f;
  /// Arrows after the first that aim along the target's right axis; the later ones aim around it.
  static constexpr int kLineArrows = 4;
  /// Metres along the target's right axis an arrow of the line may aim off the target, either way.
  static constexpr float kLineSpread = 0.25f;

  engine::Ref<ZRCameraFollow> CameraFollow;      ///< the strike camera
  engine::Ref<engine::Node> arrowTemplate;       ///< template of one arrow
  engine::Ref<engine::Node> pointA;              ///< launch centre (the gameplay camera)
  engine::Ref<engine::Node> pointB;              ///< target (an enemy of the current wave)
  float launchAngle = 45;                        ///< elevation of every launch, degrees
  int32_t arrowCount = 5;                        ///< arrows of a volley
  float startSpreadRadius = 2;                   ///< launch points lie this far around pointA, metres
  float targetSpreadRadius = 3;                  ///< arrows after the line aim this far around pointB, metres
  std::vector<engine::Ref<engine::Node>> arrowList;  ///< the arrows, made once by SpawnArrows
  engine::AudioClipRef flyEffect;                ///< played as the volley leaves
  engine::AudioClipRef hitSoundEffect;           ///< played as the followed arrow nears the target
  engine::Ref<engine::AudioSource> AudioSource;  ///< plays both
  bool IsAttackInProcess = false;                ///< a strike is under way
  /// Seconds after a throw at which a volley that has met nothing is put away (its reset begins).
  float flightTimeout = 8;

  static void RegisterMethods(engine::MethodTable& m);

  /// Makes arrowCount copies of the template under this object, switched off.
  void SpawnArrows();
  /// Throws the volley from pointA at pointB (ignored while a strike is under way).
  void OnAttack();
  /// The first call after a throw schedules the end of the strike kResetDelay seconds later.
  void OnReset();
  /// The followed arrow nears the target.
  void PlayHitSound();
  /// Ends the strike: arrows put away, controller off, controls and gameplay camera back.
  void ResetArrows();

  /// Launch velocity that carries a body under `gravity` (m/s², a length) from `start` to `target` when
  /// fired at `angleDegrees` of elevation; none when no speed at that angle gets there (the target lies
  /// above the launch line, or straight above the start). A target straight below is reached by falling.
  static std::optional<engine::Vec3> LaunchVelocity(engine::Vec3 start, engine::Vec3 target, float angleDegrees,
                                                    float gravity);

 private:
  /// A point of the horizontal disc of `radius` around `centre`, uniform over its area.
  static engine::Vec3 RandomAround(engine::Vec3 centre, float radius);
  /// Throws arrow `index` of the list; false when it could not leave.
  bool Throw(size_t index, const engine::Node& from, const engine::Node& to);

  bool isReset = false;
};
