#pragma once
// The armed human enemy of the wave levels. It idles or patrols until its wave alerts it, then
// alternates bursts of fire with runs to cover and short pauses (sometimes a taunt), reloads, crosses
// off-mesh links with scripted moves, reacts to hits, escapes to the next wave at health thresholds
// when it is a boss, and dies as a ragdoll that reports the kill to the HUD and then to its wave.
//
// The shots are driven by the shooting animation: its events call FireOneShot.
#include <cstdint>
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class Collider;
class Image;
class NavAgent;
class RigidBody;
}  // namespace engine
class AnimationIK;
class CivilianController;
class ZRAIWeapon;
class ZRWave;

class EnhancedAIShooterWithHealth : public ZREnemyMain {
  ENGINE_COMPONENT(EnhancedAIShooterWithHealth)
 public:
  using EnemyType = ::EnemyType;
  using WEAPON_TYPES = ::WEAPON_TYPES;
  using AIState = ::AIState;

  /// Seconds after set-up at which the agent is switched back on.
  static constexpr float kResetAgentDelay = 2.0f;
  /// Seconds after death at which the object is switched off.
  static constexpr float kDeactivateDelay = 5.0f;
  /// Seconds the organ-shot banner stays up.
  static constexpr float kOrganBannerSeconds = 5.0f;
  /// Cooldown after a taunt, seconds.
  static constexpr float kTauntCooldown = 1.8f;

  ANIMATION_ID IdleAnimID = ANIMATION_ID::DEFAULT;           ///< idle pose, written to "IdleID"
  AIState currentState = AIState::Idle;                      ///< the state
  float walkSpeed = 3;                                       ///< agent speed while patrolling, m/s
  float runSpeed = 5;                                        ///< agent speed running to cover or escaping, m/s
  engine::Ref<engine::Node> targetTransform;                 ///< what the AI faces and shoots at (the player's aim bone)
  float shootingTimer = 0;                                   ///< seconds spent in the current burst
  std::vector<engine::Ref<engine::Node>> coverPoints;        ///< cover candidates
  std::vector<engine::Ref<engine::Node>> patrolPoints;       ///< patrol route
  float waitTimeAtPoint = 2;                                 ///< pause at each patrol point, seconds (3..5 after set-up)
  engine::Ref<engine::AudioSource> audioSource;              ///< fire, reload, hit, taunt and death sounds
  engine::Ref<engine::Node> deathEffectTemplate;             ///< optional effect created where the AI dies
  float coverCooldown = 0.1f;                                ///< pause after a first cover arrival and a cover period, seconds
  engine::Vec3 offsetVector;                                 ///< aim offset, metres
  engine::Ref<ZRWave> waveHandler;                           ///< the AI's wave
  std::vector<engine::Ref<engine::RigidBody>> extraObjects;  ///< headgear thrown off by a head-shot kill
  engine::AudioClipRef deathAudio;                           ///< played at death
  std::vector<float> escapeHealthPercentages{0.4f, 0.6f};    ///< boss escape points, fractions of maxHealth
  std::vector<engine::Ref<engine::Node>> escapePoints;       ///< where the boss runs at each escape
  engine::AudioClipRef hitReactionAudio;                     ///< played when hit
  float hitReactionDuration = 0.5f;                          ///< seconds of the hit reaction
  std::vector<engine::Ref<ZRAIWeapon>> WeaponsList;          ///< one weapon child per WEAPON_TYPES value
  WEAPON_TYPES currentweaponType = WEAPON_TYPES::RIFLE;      ///< selects the weapon and the animation controller
  std::vector<engine::AnimatorControllerRef> animatorControllers;  ///< one per WEAPON_TYPES value
  uint32_t enemyLayerMask = engine::LayerMask::All;          ///< layers the AI's shot rays can hit
  float minShootingDuration = 2;                             ///< shortest burst, seconds
  float maxShootingDuration = 5;                             ///< longest burst, seconds
  float minCoverDuration = 1;                                ///< shortest cover period and pause, seconds
  float maxCoverDuration = 3;                                ///< longest cover period and pause, seconds
  engine::Ref<engine::Node> hudElement;                      ///< on-screen marker, switched off at death
  engine::Ref<engine::Node> healthBarBg;                     ///< health bar background
  engine::Ref<engine::Image> healthBarImage;                 ///< health bar fill
  float jumpDuration = 1;                                    ///< seconds of an off-mesh jump
  float jumpHeight = 2;                                      ///< metres of the jump arc (a Jump link sets it)
  float climbDuration = 1;                                   ///< seconds of a climb
  float vaultDuration = 1;                                   ///< seconds of a vault
  float vaultHeight = 1;                                     ///< metres of the vault arc
  float swingDuration = 1;                                   ///< seconds of a swing
  engine::Ref<engine::RigidBody> chestBoneRigidBody;         ///< the chest bone's body (found at set-up)
  bool isStaticEnemy = false;                                ///< the agent stays off
  engine::Ref<AnimationIK> animationIK;                      ///< optional aim IK (found at set-up)
  engine::Ref<CivilianController> civilianController;        ///< civilian alerted when this AI dies
  std::vector<engine::AudioClipRef> tauntSounds;             ///< one played after a taunt
  float upForceMultiplier = 0.5f;                            ///< upward share of the death impulse

  static void RegisterMethods(engine::MethodTable& m);

  /// Set-up: weapon, controller, health, kinematic ragdoll, boss thresholds, durations, chest bone, IK.
  void OnFirstFrame() override;
  /// The per-frame state dispatch.
  void OnFrame() override;

  void OnAlertEnemy() override;
  void PauseOnArrow() override;
  void TakeDamage(float damage, engine::Vec3 hitPoint, bool explosiveForce) override;
  void WaitForGunShot() override;
  bool IgnoresDamage() const override { return currentState == AIState::Escaping; }

  /// Fires one shot of the current weapon (an animation event of the shooting clip).
  void FireOneShot();
  /// FireOneShot, then the audio source's own clip.
  void Shoot();
  /// Plays the current weapon's reload clip once.
  void PlayReloadSound();
  /// Ends a reload at once (an animation event can call it).
  void CompleteReload();
  /// Switches the agent on, or off for a static AI; nothing once the AI is dead or frozen.
  void ResetAgent();
  /// Switches the AI's object off (5 s after death).
  void DeActivateObject();

  /// Sets the animator bools by priority (the first wish set wins) and the agent's speed.
  void SetAnimationFlags(bool idle, bool patrolling, bool shooting, bool inCover, bool crouching, bool running);
  /// The closest free cover point strictly more than 1 m away (marked used), or nullptr; when every
  /// point is used the used list is emptied and nullptr comes back once.
  engine::Node* FindClosestCoverPoint();

  // Read-outs of the private state.
  bool alerted() const { return isAlerted; }
  bool jumping() const { return isJumping; }
  bool reloading() const { return isReloading; }
  bool reactingToHit() const { return isReactingToHit; }
  /// Held still by the arrow strike or the kill cam (agent and animator off until it dies).
  bool frozen() const { return isFrozen; }
  bool firstCoverArrivalPending() const { return isFirstTime; }
  int32_t ammo() const { return currentAmmo; }
  float coverCooldownLeft() const { return coverCooldownTimer; }
  float burstLength() const { return randomShootingDuration; }
  float coverLength() const { return randomCoverDuration; }
  engine::Node* coverPoint() const { return currentCoverPoint.Get(); }
  const std::vector<engine::Ref<engine::Node>>& usedCoverPoints() const { return recentlyUsedCoverPoints; }
  const std::vector<float>& escapeHealthThresholds() const { return escapeThresholds; }
  int32_t escapesDone() const { return currentEscapeThresholdIndex; }
  ZRAIWeapon* currentWeapon() const;
  const std::vector<engine::Ref<engine::RigidBody>>& ragdollBodies() const { return ragdollRigidbodies; }
  engine::Quat lastFireRotation() const { return fireRotation; }
  engine::Vec3 lastDamagePoint() const { return lastHitPoint; }
  float deathImpulse() const { return forceAmountRigidBody; }
  engine::NavAgent* agent() const;

 private:
  bool AgentReady() const;
  void SetHandIK(bool on);
  void SetSpineIK(bool on);
  void SetIdleID(int value);
  void DrawDurations();
  void FaceTarget();
  void PatrolStep();
  void ShootingStep();
  void BurstEndCheck();
  void CoverStep();
  void BeginReload();
  void ReloadStep();
  void EscapeStep();
  void TryEscape();
  void Die();
  void BodyImpulse(engine::RigidBody& body, engine::Vec3 point, engine::Vec3 direction);
  void RagdollImpulse(engine::Vec3 point, float force);
  void DropBody(engine::RigidBody& body, engine::Collider* collider);
  void ShowHealth(float health);
  engine::Routine BurstSequence();
  engine::Routine HitReaction();
  engine::Routine OffMeshLinkSequence();

  engine::Ref<engine::Node> currentCoverPoint;
  std::vector<engine::Ref<engine::Node>> recentlyUsedCoverPoints;
  float coverTimer = 0;
  int32_t currentPatrolIndex = 0;
  float waitTimer = 0;
  bool isWaiting = false;
  engine::Ref<engine::NavAgent> navAgent;
  engine::Ref<engine::Animator> animator;
  float coverCooldownTimer = 0;
  bool isShootingSequenceRunning = false;
  engine::Quat fireRotation;
  engine::Vec3 lastHitPoint;
  float lastHitForce = 50;
  std::vector<engine::Ref<engine::RigidBody>> ragdollRigidbodies;
  bool isAlerted = false;
  std::vector<float> escapeThresholds;
  int32_t currentEscapeThresholdIndex = 0;
  bool escapeRunPlanned = false;  // the current escape's run has its destination
  bool isReactingToHit = false;
  bool isFrozen = false;
  float dropForce = 5;
  engine::Ref<ZRAIWeapon> currentAIWeapon;
  float randomShootingDuration = 0;
  float randomCoverDuration = 0;
  bool isJumping = false;
  bool isFirstTime = true;
  int32_t currentAmmo = 0;
  bool isReloading = false;
  float reloadTimer = 0;
  bool applyExplosiveForce = false;
  float forceAmountRigidBody = 200;
};
