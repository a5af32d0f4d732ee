#pragma once
// One hunted animal (or dinosaur, bird, fish) of the hunting modes. The level set-up or a survival
// stage creates it from a template and hands it its way-point root; the animal then walks, swims or
// flies its way points on a looping path tween, stops now and then to eat or look around, breaks into
// an alert run, and shows its organs while thermal view is on. In attack missions it leaves its path
// for an attack run at the player (or at a prey animal) and the level is lost when it reaches the
// end; in expert escape missions it runs off instead. A hit lowers its health, plays the hit reaction
// and, at 1 or less, kills it: the organ banner, the kill report and, by mode, removal or a respawn at
// the start of its path.
//
// Implementation: path, pauses and alert run in AnimalController.cpp; attack run, escape and the prey
// approach in AnimalControllerAttack.cpp; damage, death and respawn in AnimalControllerDamage.cpp.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/kits/Outline.h"
#include "engine/kits/TargetMarker.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class AIWaypointsContainer;
class Level;
class SurvivalLevel;
class ZRWave;

/// Species of a hunted animal.
enum class ANIMALS_NAMES : int32_t {
  DEER = 0, WILDBEEST = 1, BUFFALO = 2, ZEBRA = 3, CHEETAH = 4, CROCODILE = 5, ELEPHANT = 6, HYENA = 7,
  WOLF = 8, RHINO = 9, BLACKPANTHER = 10, LION = 11, HIPPO = 12, RABBIT = 13, WARTHOG = 14,
  RABBIT_GOLDEN = 15, EAGLE = 16, DUCK = 17, ANKYLOSAURUS = 18, SPINOSAURUS = 19, TREX = 20,
  TRICERATOPS = 21, VELOCIRAPTOR = 22, STEGOSAURUS = 23, PTERODACTYL = 24, BRONTOSAURUS = 25,
  GIRAFFE = 26, LEOPARD = 27, LIONESS = 28, BEAR = 29, FOX = 30, STAG = 31, DILOPHOSAURUS = 32,
  GALLIMIMUS = 33, OVIRAPTOR = 34, TROODON = 35, COMPSOGNATHUS = 36, COMPSOGNATHUS_GOLDEN = 37,
};

class AnimalController : public engine::Component {
  ENGINE_COMPONENT(AnimalController)
 public:
  /// Movement states; only Idle, Walking and Running are ever entered.
  enum class States : int32_t { Idle = 0, Eating = 1, Walking = 2, Running = 3, Dead = 4, InAttack = 5 };

  // Animator bool parameters; SetAnimation sets one and clears the other eight.
  static inline const int Idle = engine::Animator::StringToHash("idle");
  static inline const int Walk = engine::Animator::StringToHash("walk");
  static inline const int Eat = engine::Animator::StringToHash("eat");
  static inline const int Run = engine::Animator::StringToHash("run");
  static inline const int SloMoRun = engine::Animator::StringToHash("slomorun");
  static inline const int Attack = engine::Animator::StringToHash("attack");
  static inline const int Swim = engine::Animator::StringToHash("swim");
  static inline const int Death = engine::Animator::StringToHash("death");
  static inline const int inAttack = engine::Animator::StringToHash("InAttack");
  /// Animator trigger of the hit reaction.
  static constexpr std::string_view kHitTrigger = "hit";

  // Waits, seconds.
  static constexpr float kPauseSeconds = 5.0f;          ///< an eating or idle pause
  static constexpr float kHitSeconds = 0.5f;            ///< the hit reaction
  static constexpr float kKillReportDelay = 1.5f;       ///< death to kill report
  static constexpr float kRespawnDelay = 1.5f;          ///< kill report to respawn or removal
  static constexpr float kUnderwaterRespawnDelay = 2.5f;
  static constexpr float kBannerSeconds = 5.0f;         ///< the organ banner stays up
  static constexpr float kEscapeSeconds = 6.0f;         ///< an escape run before the level is lost
  static constexpr float kResetAttackDelay = 3.0f;      ///< ResetPosition to the next attack in hunt-attack levels
  static constexpr float kSurvivalPathSeconds = 60.0f;  ///< one loop of a survival path
  static constexpr float kAlertTimeScale = 4.0f;        ///< path speed on an alert run
  static constexpr int kAlertWayPoints = 2;             ///< way points an alert run lasts
  static constexpr int kRunSkipWayPoints = 3;           ///< way points a running animal passes between pauses

  int32_t health = 100;                         ///< current health; the animal dies when a hit leaves 1 or less
  int32_t walkSpeed = 1;                        ///< time scale of the walking path; also divides its length
  int32_t survivalModeWalkSpeed = 1;            ///< time scale of the walking path in survival mode
  int32_t runSpeed = 1;                         ///< time scale of running paths; speed of the attack run
  ANIMALS_NAMES animalId = ANIMALS_NAMES::DEER;  ///< species
  engine::Ref<engine::Node> healthBarBg;        ///< health bar frame, shown while damaged
  engine::Ref<engine::Image> healthBarImage;    ///< health bar fill
  engine::Ref<engine::Node> saveAttack;         ///< save-attack marker of attacks and save missions
  engine::Ref<engine::Outline> Outline;         ///< highlight
  bool isFlyingAnimal = false;                  ///< bird: no pauses, falls on death
  bool isSwimmingAnimal = false;                ///< swimmer: sinks heavily on death
  float runSpeedMultiPlier = 1;                 ///< factor on the attack-run speed
  float ditancToAttack = 2;                     ///< metres from a prey at which the attack starts
  engine::AudioClipRef dieSound;                ///< on a hit and at death (shared sound source)
  engine::AudioClipRef fallSound;               ///< 0.5 s after the death sound
  engine::AudioClipRef growlSound;              ///< animation event OnGrowlSound
  std::vector<engine::Ref<engine::Node>> internalBodyParts;  ///< organ models shown in thermal view
  engine::Ref<engine::Node> particlePosition;   ///< where the fall-down dust goes (optional)
  int32_t wayPointPos = 0;                      ///< index of the animal's path in its level
  engine::Ref<engine::Animator> myAnim;         ///< the animal's own animator when not set
  engine::Ref<engine::Node> attackWayPointRoot;  ///< root of its attack run's way points
  engine::Ref<engine::Node> WayPointRoot;       ///< root of its path's way points
  bool canAttack = false;                       ///< may start an attack run
  bool killed = false;                          ///< dead
  bool headShot = false;                        ///< organ flags set by the hit dispatch for the current hit
  bool heartShot = false;
  bool lungShot = false;
  bool isDummyAnimal = false;                   ///< decoration only: no hit zones, no kill report
  bool isEnvAnimal = false;                     ///< environment animal: no marker, no kill report
  bool isGoldenAnimal = false;                  ///< golden target
  bool isPreyAnimal = false;                    ///< prey of another animal's attack
  engine::Ref<ZRWave> waveHandler;              ///< wave whose prey an attack stops and kills
  int32_t _fullHealth = 0;                      ///< health at start
  std::vector<engine::Vec3> waypointList;       ///< walking path (world), filled at start
  std::vector<engine::Vec3> attackWayPointList;  ///< attack path (world), rebuilt by each attack run
  engine::Ref<AIWaypointsContainer> _myWayPoint;        ///< container of the walking way points
  engine::Ref<AIWaypointsContainer> _myAttackWayPoint;  ///< container of the attack way points
  /// Way points reached while running from the player (alert runs); the level fails at a pause once
  /// it reaches the level's `runPointsLimit` (a limit of 0 or less is no limit).
  int32_t runPointCount = 0;
  int32_t _skipPointCount = 0;                  ///< way points passed while running
  bool attacking = false;                       ///< on the attack run
  engine::Tween MyTween;                        ///< the current path tween
  engine::RoutineHandle pauseSequence;          ///< the running way-point pause
  States currentState = States::Idle;
  bool isIdle = false;                          ///< stands: faces its first way point and eats (or attacks)
  bool startInAttack = false;                   ///< starts in the attack pose; no alert, no attack start
  engine::Ref<engine::TargetMarker> hudElement;  ///< on-screen marker, found in the children at start
  bool isAnimalDataSet = false;                 ///< start gate: set on every animal template
  float startWaitTime = 6;                      ///< seconds before a continuous-run animal starts
  engine::Ref<AnimalController> targetPreyAnimal;  ///< prey the attack runs at
  bool isPausedForceFully = false;              ///< stopped by a story camera
  bool isAnimalOnAlert = false;                 ///< on an alert run
  int32_t alertCount = 0;                       ///< way points passed on the alert run
  bool isHIt = false;                           ///< the hit reaction runs
  int32_t AnimID = 0;                           ///< animator parameter last set
  bool isParticleEmited = false;                ///< the water splash was shown

  static void RegisterMethods(engine::MethodTable& m);

  /// Alive again each time it is switched on.
  void OnEnable() override;
  /// Starts the start-up sequence.
  void OnFirstFrame() override;
  /// Prey approach, then the thermal organ switch.
  void OnFixedStep() override;
  /// Water splash when it enters water (layer 4).
  void OnTriggerBegin(engine::Collider& other) override;

  // Path, pauses and alert run.
  /// Builds the path tween of the mode and level (also a delayed call by name).
  void NowFollowThePath();
  /// Sets animator bool `id` and clears the other eight; nothing without an animator.
  void SetAnimation(int id);
  /// Sum of the straight distances between consecutive points, metres.
  static float CalculateTotalDistance(const std::vector<engine::Vec3>& points);
  /// Way point `index` of a walking path reached: alert-run end, pauses.
  void OnWayPointChangeCallback(int index);
  /// Way point of a running path reached: nothing.
  void OnContinuosWayPointChangeCallback(int index);
  /// Breaks into an alert run (scene bindings and animation events).
  void OnAlertAnimal();
  /// Ends the alert run: back to walking.
  void ResetAlert();
  void OnGrowlSound();
  void SetInAttackAnimation();

  // Attack run and escape.
  /// Leaves the path for the attack run (jeep triggers, damage in attack missions, escape alerts).
  void StartAttack();
  /// Way point `index` of the attack run reached: the attack or escape begins near the end.
  void OnAttackWayPointCallback(int index);
  /// The attack: the player is lost unless the animal is killed within the window.
  engine::Routine DoAttack();
  /// The escape: the level is lost kEscapeSeconds later unless the animal is killed.
  engine::Routine DoEscape();
  /// Way-point callback of a tutorial attack path: at index 2 the animal stops and the fire button shows.
  void OnAttackTutorial(int index);

  // Damage, death and respawn.
  /// Takes `damage` hit points: hit reaction, attack start in attack missions, death at 1 or less.
  void TakeDamage(int damage);
  void UpdateHealthBar(int h);
  /// End of the hit reaction (delayed call by name).
  void ResetHit();
  void Die();
  /// Kill report to the HUD, then the respawn (delayed call by name).
  void KillAnimal();
  /// Removal or respawn by mode (delayed call by name).
  void ReSpawnAnimal();
  void ResetVariablesForFishes();
  /// Back to the start of the path, alive and at full health (animation event).
  void ResetPosition();
  /// Plays the death of a decoration animal.
  void DummyDeath();
  /// Death animation for a story camera, without a report (animation event).
  void OnDeadByStoryCamera();
  /// The story cut-scene's stop.
  void PauseTweenOnArrow();
  /// Stops and waits for the kill cam's bullet.
  void WaitForGunShot();
  /// Fall-down dust (animation event).
  void DeathAnimEvent();
  engine::Routine PlayDeathSounds();
  /// The organ banner and counters of the killing shot.
  engine::Routine UpdateLocationShotText();
  /// A death that fails the level (wrong organ).
  engine::Routine DieButLevelFail();

  /// Shows or hides an optional object (nothing when it is absent).
  static void SetShown(const engine::Ref<engine::Node>& object, bool show);

  /// The rigid body added at death (absent while alive).
  engine::RigidBody* deathBody() const { return deathBody_.Get(); }

  // The level records the animal reads; each is absent when the scene has none.
  /// The level manager's current level (absent in the flying mode).
  static Level* CurrentLevel();
  /// The expert level of the current level number.
  static Level* ExpertLevel();
  /// The flying level of the current level number.
  static Level* FlyingLevel();
  /// The active survival stage.
  static SurvivalLevel* SurvivalStage();
  /// A flag of the current level; false without one.
  static bool CurrentLevelIs(bool Level::*flag);

 private:
  engine::Routine StartUp();
  engine::Routine PauseTween(bool eat);
  /// Fills `waypointList` from the walking root (or the animal's own position) and stands on point 0.
  void FillPath();
  /// Builds and stores a path tween through `points` with the animal's callbacks.
  engine::Tween BuildPath(const std::vector<engine::Vec3>& points, float duration, engine::PathType type,
                          bool closed, float lookAhead, int loops, void (AnimalController::*callback)(int),
                          float timeScale);
  /// The walking path of an animal that had none (alert runs).
  void BuildWalkingPath();
  /// The run-point limit is reached: the level is lost. True when it ended the level.
  bool RunPointsExhausted();
  /// Shows or hides the target marker (its own object, or the component when it sits on the animal).
  void ShowMarker(bool show);
  void ShowSaveAttack(bool show);
  /// Stops the running pause; nothing when none runs.
  void StopPause();
  /// Stops the path and shows the death: tweens paused, pause stopped, path killed, banner, animation.
  void StopForDeath();
  /// A body that falls (birds) or sinks (swimmers); none for other animals.
  void AddDeathBody();
  void RemoveDeathBody();
  /// Back on way point 0, upright, alive and at full health.
  void PutBack();
  /// Attack run at a prey: the attack begins once the prey is within `ditancToAttack`.
  void ApproachPrey();
  /// The level is lost: the shared end of an attack that was not stopped.
  void FailLevelByAttack();
  void PlayOnce(const engine::AudioClipRef& clip);

  engine::Ref<engine::RigidBody> deathBody_;
};
