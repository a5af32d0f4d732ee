#include "enemies/EnhancedAIShooterWithHealth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/ObjectPool.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CivilianController.h"
#include "enemies/CustomOffMeshLink.h"
#include "enemies/ZRAIWeapon.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRHurdleBreaker.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "menus/ZRMissionManager.h"
#include "player/AnimationIK.h"

using engine::Node;
using engine::Quat;
using engine::Random;
using engine::RigidBody;
using engine::Time;
using engine::Vec3;

namespace {

constexpr const char* kNoEscapePoint = "Escape point is not assigned for the Boss!";

// Hides the organ-shot banner after its time. It runs on the HUD: the dead enemy is switched off at
// the same moment, which would stop a wait of its own before it could hide the banner.
engine::Routine HideOrganBanner(engine::Ref<Node> banner, float seconds) {
  co_await engine::Seconds(seconds);
  if (Node* n = banner.Get()) n->SetActive(false);
}

}  // namespace

void EnhancedAIShooterWithHealth::RegisterMethods(engine::MethodTable& m) {
  ZREnemyMain::RegisterMethods(m);
  m.Add("FireOneShot", &EnhancedAIShooterWithHealth::FireOneShot);
  m.Add("Shoot", &EnhancedAIShooterWithHealth::Shoot);
  m.Add("PlayReloadSound", &EnhancedAIShooterWithHealth::PlayReloadSound);
  m.Add("CompleteReload", &EnhancedAIShooterWithHealth::CompleteReload);
  m.Add("ResetAgent", &EnhancedAIShooterWithHealth::ResetAgent);
  m.Add("DeActivateObject", &EnhancedAIShooterWithHealth::DeActivateObject);
}

ZRAIWeapon* EnhancedAIShooterWithHealth::currentWeapon() const { return currentAIWeapon.Get(); }
engine::NavAgent* EnhancedAIShooterWithHealth::agent() const { return navAgent.Get(); }

// ---- Set-up ----

void EnhancedAIShooterWithHealth::OnFirstFrame() {
  waitTimeAtPoint = static_cast<float>(Random::Int(3, 6));
  currentState = AIState::Idle;
  navAgent = GetComponent<engine::NavAgent>();
  animator = GetComponent<engine::Animator>();

  const size_t weaponIndex = static_cast<size_t>(currentweaponType);
  for (const auto& weapon : WeaponsList) {
    if (ZRAIWeapon* w = weapon.Get()) w->node().SetActive(false);
  }
  ZRAIWeapon* weapon = weaponIndex < WeaponsList.size() ? WeaponsList[weaponIndex].Get() : nullptr;
  if (weapon) {
    weapon->node().SetActive(true);
    currentAIWeapon = weapon;
    currentAmmo = weapon->magazineSize;
  } else {
    engine::Log::Error("No weapon of type ", static_cast<int>(currentweaponType), " on ", node().Path());
  }

  if (!navAgent) engine::Log::Error("NavAgent component is missing!");
  engine::Animator* anim = animator.Get();
  if (!anim) {
    engine::Log::Error("Animator component is missing!");
  } else if (weaponIndex < animatorControllers.size() && animatorControllers[weaponIndex]) {
    anim->runtimeAnimatorController = animatorControllers[weaponIndex];
  }
  if (!targetTransform) engine::Log::Error("Target Transform is not assigned!");

  currentHealth = maxHealth;

  ragdollRigidbodies.clear();
  for (RigidBody* body : node().GetComponentsInChildren<RigidBody>()) {
    body->SetKinematic(true);
    ragdollRigidbodies.emplace_back(body);
  }

  escapeThresholds.clear();
  if (enemyType == EnemyType::Boss) {
    for (float fraction : escapeHealthPercentages) escapeThresholds.push_back(fraction * maxHealth);
    std::sort(escapeThresholds.begin(), escapeThresholds.end(), std::greater<float>());
  }

  if (engine::NavAgent* a = navAgent.Get()) a->SetEnabled(false);
  CallLater("ResetAgent", kResetAgentDelay);

  DrawDurations();
  if (Node* bg = healthBarBg.Get()) bg->SetActive(false);

  if (anim) {
    if (engine::Transform* chest = anim->GetBoneTransform(engine::HumanBone::Chest)) {
      chestBoneTransform = &chest->node();
      chestBoneRigidBody = chest->node().GetComponent<RigidBody>();
    }
  }
  animationIK = GetComponent<AnimationIK>();
  if (AnimationIK* ik = animationIK.Get()) ik->target = targetTransform;

  SetIdleID(static_cast<int>(IdleAnimID));
  if (IdleAnimID == ANIMATION_ID::PHONE_RIFLE) SetHandIK(true);
}

void EnhancedAIShooterWithHealth::DrawDurations() {
  randomShootingDuration = Random::Float(minShootingDuration, maxShootingDuration);
  if (currentweaponType == WEAPON_TYPES::SHOTGUN) randomShootingDuration *= 3;
  randomCoverDuration = Random::Float(minCoverDuration, maxCoverDuration);
}

void EnhancedAIShooterWithHealth::ResetAgent() {
  // A dead or frozen AI keeps its agent off: the reset after set-up may fall due after either.
  if (killed || isFrozen) return;
  if (engine::NavAgent* a = navAgent.Get()) a->SetEnabled(!isStaticEnemy);
}

void EnhancedAIShooterWithHealth::DeActivateObject() { node().SetActive(false); }

// ---- Per-frame dispatch ----

void EnhancedAIShooterWithHealth::OnFrame() {
  if (!targetTransform) return;
  if (currentState == AIState::Dead) return;
  if (isReloading) {
    ReloadStep();
    return;
  }
  if (currentState == AIState::Shooting && currentAmmo < 1 && currentweaponType != WEAPON_TYPES::SHOTGUN &&
      currentAIWeapon) {
    BeginReload();
    return;
  }
  engine::NavAgent* a = navAgent.Get();
  if (a && a->isOnOffMeshLink() && !isJumping) StartRoutine(OffMeshLinkSequence());
  if (isJumping) return;
  if (currentState == AIState::Escaping) {
    EscapeStep();
    return;
  }

  if (!isAlerted) {
    if (patrolPoints.size() > 1) {
      currentState = AIState::Patrol;
      PatrolStep();
    } else {
      currentState = AIState::Idle;
      SetAnimationFlags(true, false, false, false, false, false);
    }
  } else if (currentState == AIState::Cover) {
    CoverStep();
  } else if (coverCooldownTimer > 0) {
    switch (currentState) {
      case AIState::Idle: SetAnimationFlags(true, false, false, false, false, false); break;
      case AIState::Patrol: PatrolStep(); break;
      case AIState::Shooting: ShootingStep(); break;
      case AIState::Cover: CoverStep(); break;
      case AIState::Crouch: SetAnimationFlags(false, false, false, false, true, false); break;
      case AIState::Dead:
      case AIState::Escaping: break;
    }
  } else {
    currentState = AIState::Shooting;
    ShootingStep();
  }

  if (coverCooldownTimer > 0) coverCooldownTimer -= Time::deltaTime();
}

bool EnhancedAIShooterWithHealth::AgentReady() const {
  engine::NavAgent* a = navAgent.Get();
  return a && a->isActiveAndEnabled();
}

void EnhancedAIShooterWithHealth::SetAnimationFlags(bool idle, bool patrolling, bool shooting, bool inCover,
                                                    bool crouching, bool running) {
  if (engine::Animator* anim = animator.Get()) {
    bool earlier = false;
    auto set = [&](const char* name, bool wish) {
      anim->SetBool(name, wish && !earlier);
      earlier = earlier || wish;
    };
    set("isIdle", idle);
    set("isPatrolling", patrolling);
    set("isShooting", shooting);
    set("isInCover", inCover);
    set("isCrouching", crouching);
    set("isRunning", running);
  }
  if (engine::NavAgent* a = navAgent.Get()) {
    if (patrolling) a->speed = walkSpeed;
    if (running) a->speed = runSpeed;
  }
}

void EnhancedAIShooterWithHealth::SetHandIK(bool on) {
  if (AnimationIK* ik = animationIK.Get()) ik->ikActive = on;
}

void EnhancedAIShooterWithHealth::SetSpineIK(bool on) {
  if (AnimationIK* ik = animationIK.Get()) ik->ikSpineactive = on;
}

void EnhancedAIShooterWithHealth::SetIdleID(int value) {
  if (engine::Animator* anim = animator.Get()) anim->SetInteger("IdleID", value);
}

void EnhancedAIShooterWithHealth::FaceTarget() {
  Node* target = targetTransform.Get();
  if (!target) return;
  Vec3 heading = target->transform.position() - transform().position();
  heading.y = 0;
  if (heading.SqrMagnitude() < 1e-8f) return;
  Quat wanted = Quat::LookRotation(heading);
  transform().SetRotation(Quat::Slerp(transform().rotation(), wanted, 10.0f * Time::deltaTime()));
}

// ---- Patrol ----

void EnhancedAIShooterWithHealth::PatrolStep() {
  if (patrolPoints.empty()) return;
  engine::NavAgent* a = navAgent.Get();
  if (a && !isFrozen) a->SetEnabled(true);
  if (isWaiting) {
    waitTimer += Time::deltaTime();
    if (waitTimer >= waitTimeAtPoint) {
      waitTimer = 0;
      isWaiting = false;
      SetAnimationFlags(false, true, false, false, false, false);
      currentPatrolIndex = (currentPatrolIndex + 1) % static_cast<int32_t>(patrolPoints.size());
      Node* point = patrolPoints[static_cast<size_t>(currentPatrolIndex)].Get();
      if (point && AgentReady()) a->GoTo(point->transform.position());
    }
  } else if (a && !a->pathPending() && a->remainingDistance() < 0.1f) {
    isWaiting = true;
    SetAnimationFlags(true, false, false, false, false, false);
  }
}

// ---- Alert, arrow pause, kill-cam freeze ----

void EnhancedAIShooterWithHealth::OnAlertEnemy() {
  if (currentState != AIState::Escaping && !coverPoints.empty() && !isAlerted) {
    currentState = AIState::Cover;
    ResetAgent();
  }
  isAlerted = true;
}

void EnhancedAIShooterWithHealth::PauseOnArrow() {
  isFrozen = true;
  if (engine::NavAgent* a = navAgent.Get()) a->SetEnabled(false);
  if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
}

void EnhancedAIShooterWithHealth::WaitForGunShot() {
  isFrozen = true;
  if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
  if (engine::NavAgent* a = navAgent.Get()) a->SetEnabled(false);
}

// ---- Bursts ----

void EnhancedAIShooterWithHealth::ShootingStep() {
  if (AgentReady()) navAgent->SetStopped(true);
  SetAnimationFlags(false, false, true, false, false, false);
  SetHandIK(true);
  FaceTarget();
  if (Node* target = targetTransform.Get()) {
    if (transform().position().y - target->transform.position().y > 1.0f) SetSpineIK(true);
  }
  if (!isShootingSequenceRunning) StartRoutine(BurstSequence());
  shootingTimer += Time::deltaTime();
  BurstEndCheck();
}

engine::Routine EnhancedAIShooterWithHealth::BurstSequence() {
  isShootingSequenceRunning = true;
  co_await engine::Seconds(0.5f);
  if (engine::Animator* anim = animator.Get()) anim->applyRootMotion = true;
  while (currentState == AIState::Shooting) co_await engine::NextFrame();
  isShootingSequenceRunning = false;
  if (engine::Animator* anim = animator.Get()) anim->applyRootMotion = false;
}

void EnhancedAIShooterWithHealth::BurstEndCheck() {
  if (shootingTimer < randomShootingDuration) return;
  shootingTimer = 0;
  engine::Animator* anim = animator.Get();
  if (Random::Int(0, 1000) > 700) {
    currentState = AIState::Cover;
  } else {
    currentState = AIState::Idle;
    if (Random::Int(0, 100) >= 51) {
      if (anim) anim->SetTrigger("Taunt");
      SetHandIK(false);
      coverCooldownTimer = kTauntCooldown;
      if (!tauntSounds.empty()) {
        const engine::AudioClipRef& taunt = tauntSounds[static_cast<size_t>(
            Random::Int(0, static_cast<int>(tauntSounds.size())))];
        if (engine::AudioSource* source = audioSource.Get(); source && taunt) source->PlayOneShot(taunt);
      }
    } else {
      coverCooldownTimer = Random::Float(minCoverDuration, maxCoverDuration);
    }
    SetIdleID(0);
  }
  if (anim) anim->speed = 1;
  SetSpineIK(false);
  DrawDurations();
}

// ---- Cover ----

engine::Node* EnhancedAIShooterWithHealth::FindClosestCoverPoint() {
  if (coverPoints.empty()) {
    recentlyUsedCoverPoints.clear();
    return nullptr;
  }
  const Vec3 here = transform().position();
  Node* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : coverPoints) {
    Node* point = ref.Get();
    if (!point) continue;
    bool used = std::any_of(recentlyUsedCoverPoints.begin(), recentlyUsedCoverPoints.end(),
                            [point](const auto& u) { return u.Get() == point; });
    if (used) continue;
    float d = Vec3::Distance(here, point->transform.position());
    if (d > 1.0f && (!best || d < bestDistance)) {
      best = point;
      bestDistance = d;
    }
  }
  if (best) {
    recentlyUsedCoverPoints.emplace_back(best);
  } else if (recentlyUsedCoverPoints.size() >= coverPoints.size()) {
    recentlyUsedCoverPoints.clear();
  }
  return best;
}

void EnhancedAIShooterWithHealth::CoverStep() {
  if (!currentCoverPoint) {
    currentCoverPoint = FindClosestCoverPoint();
    if (Node* point = currentCoverPoint.Get(); point && AgentReady()) {
      navAgent->SetStopped(false);
      navAgent->GoTo(point->transform.position());
    }
  }
  bool arrived = !currentCoverPoint ||
                 (AgentReady() && !navAgent->pathPending() && navAgent->remainingDistance() < 0.5f);
  if (!arrived) {
    SetAnimationFlags(false, false, false, false, false, true);
    return;
  }
  if (isFirstTime) {
    currentState = AIState::Shooting;
    coverTimer = 0;
    isFirstTime = false;
    currentCoverPoint.Reset();
    coverCooldownTimer = coverCooldown;
  }
  SetAnimationFlags(false, false, false, true, false, false);
  FaceTarget();
  coverTimer += Time::deltaTime();
  if (coverTimer >= randomCoverDuration) {
    currentCoverPoint.Reset();
    coverTimer = 0;
    currentState = AIState::Idle;
    coverCooldownTimer = coverCooldown;
  }
}

// ---- Reload ----

void EnhancedAIShooterWithHealth::BeginReload() {
  reloadTimer = 0;
  isReloading = true;
  SetHandIK(false);
  if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Reload");
  PlayReloadSound();
}

void EnhancedAIShooterWithHealth::ReloadStep() {
  reloadTimer += Time::deltaTime();
  ZRAIWeapon* weapon = currentAIWeapon.Get();
  if (!weapon || reloadTimer >= weapon->reloadTime) CompleteReload();
}

void EnhancedAIShooterWithHealth::CompleteReload() {
  isReloading = false;
  if (ZRAIWeapon* weapon = currentAIWeapon.Get()) currentAmmo = weapon->magazineSize;
  if (isAlerted) currentState = AIState::Shooting;
}

void EnhancedAIShooterWithHealth::PlayReloadSound() {
  engine::AudioSource* source = audioSource.Get();
  ZRAIWeapon* weapon = currentAIWeapon.Get();
  if (source && weapon && weapon->reloadAudio) source->PlayOneShot(weapon->reloadAudio);
}

// ---- Fire ----

void EnhancedAIShooterWithHealth::FireOneShot() {
  if (isReloading) return;
  ZRAIWeapon* weapon = currentAIWeapon.Get();
  if (!weapon) return;
  currentAmmo -= 1;
  Node* target = targetTransform.Get();
  if (!target) return;

  const AIShotAim aim = weapon->Aim(target->transform.position(), offsetVector);
  engine::ParticleSystem* tracer = weapon->bulletParticle.Get();

  for (int32_t pellet = 0; pellet < weapon->pelletsPerShot; ++pellet) {
    const Vec3 direction = weapon->Pellet(aim, fireRotation);
    engine::RayHit hit;
    if (engine::Physics::Ray(aim.origin, direction, hit, ZRAIWeapon::kShotRange, enemyLayerMask)) weapon->Strike(hit);

    if (Node* projectile = weapon->projectTileTemplate.Get()) {
      ObjectPool* pool = ObjectPool::instance.Get();
      if (Node* copy = pool ? pool->GetObjectForType(projectile->name, false) : nullptr) {
        copy->transform.SetPositionAndRotation(aim.origin, fireRotation);
      }
    } else if (tracer) {
      tracer->Play();
    }

    if (engine::AudioSource* source = audioSource.Get()) {
      source->SetPitch(Random::Float(0.95f, 1.05f));
      source->volume = Random::Float(0.9f, 1.0f);
      if (weapon->fireAudio) source->PlayOneShot(weapon->fireAudio);
    }
  }
  if (engine::ParticleSystem* flash = weapon->muzzleParticle.Get()) flash->Play();
}

void EnhancedAIShooterWithHealth::Shoot() {
  FireOneShot();
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
}

// ---- Off-mesh links ----

engine::Routine EnhancedAIShooterWithHealth::OffMeshLinkSequence() {
  isJumping = true;
  engine::NavAgent* a = navAgent.Get();
  const engine::NavLinkData link = a ? a->currentLink() : engine::NavLinkData{};
  engine::Node* linkNode = link.owner.Get();
  CustomOffMeshLink* marker = linkNode ? linkNode->GetComponent<CustomOffMeshLink>() : nullptr;

  OffMeshLinkType type = marker ? marker->linkType : OffMeshLinkType::Jump;
  if (marker && type == OffMeshLinkType::Jump) jumpHeight = marker->jumpHeight;

  const char* trigger = nullptr;
  float duration = 0;
  float height = 0;
  switch (type) {
    case OffMeshLinkType::Jump: trigger = "Jump", duration = jumpDuration, height = jumpHeight; break;
    case OffMeshLinkType::Climb: trigger = "Climb", duration = climbDuration; break;
    case OffMeshLinkType::Vault: trigger = "Vault", duration = vaultDuration, height = vaultHeight; break;
    case OffMeshLinkType::Swing: trigger = "Swing", duration = swingDuration; break;
    case OffMeshLinkType::Teleport:
      if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Teleport");
      if (a) a->Warp(link.end);
      break;
  }

  if (trigger) {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(trigger);
    const bool vault = type == OffMeshLinkType::Vault;
    if (vault) {
      if (a) a->SetStopped(true);
      co_await engine::Seconds(0.25f);
    }
    const Vec3 start = transform().position();
    const Vec3 end = link.end;
    float elapsed = 0;
    while (elapsed < duration) {
      float t = elapsed / duration;
      Vec3 position = Vec3::Lerp(start, end, std::clamp(t, 0.0f, 1.0f));
      position.y += std::sin(engine::PI * t) * height;
      transform().SetPosition(position);
      elapsed += Time::deltaTime();
      co_await engine::NextFrame();
    }
    if (vault && navAgent) navAgent->SetStopped(false);
  }

  if (engine::NavAgent* agentNow = navAgent.Get()) agentNow->FinishLink();
  isJumping = false;
}

// ---- Damage ----

void EnhancedAIShooterWithHealth::TakeDamage(float damage, Vec3 hitPoint, bool explosiveForce) {
  if (currentState == AIState::Dead || currentState == AIState::Escaping) return;
  applyExplosiveForce = explosiveForce;
  lastHitPoint = hitPoint;
  if (explosiveForce) {
    if (RigidBody* chest = chestBoneRigidBody.Get()) {
      hitRigidBody = chest;
      lastHitPoint = chest->node().transform.position();
    } else {
      // Explosions hand the unit direction from the blast toward the zone: push from a point one metre
      // on the blast's side of the body's middle.
      lastHitPoint = transform().position() + Vec3::Up() - hitPoint;
    }
  }
  currentHealth -= damage;
  if (!isReactingToHit) StartRoutine(HitReaction());
  ShowHealth(currentHealth);
  if (currentHealth <= 0) {
    Die();
    return;
  }
  TryEscape();
}

engine::Routine EnhancedAIShooterWithHealth::HitReaction() {
  isReactingToHit = true;
  if (engine::AudioSource* source = audioSource.Get(); source && hitReactionAudio) source->PlayOneShot(hitReactionAudio);
  if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Hit");
  co_await engine::Seconds(hitReactionDuration);
  isReactingToHit = false;
}

void EnhancedAIShooterWithHealth::ShowHealth(float health) {
  Node* bg = healthBarBg.Get();
  if (health > 0) {
    if (bg) bg->SetActive(true);
    if (engine::Image* fill = healthBarImage.Get()) fill->SetFillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0);
  } else if (bg) {
    bg->SetActive(false);
  }
}

// ---- Boss escape ----

void EnhancedAIShooterWithHealth::TryEscape() {
  if (enemyType != EnemyType::Boss) return;
  const size_t index = static_cast<size_t>(currentEscapeThresholdIndex);
  if (index >= escapeThresholds.size() || currentHealth > escapeThresholds[index]) return;
  currentState = AIState::Escaping;
  currentEscapeThresholdIndex += 1;
  escapeRunPlanned = false;
  ZRWave* wave = waveHandler.Get();
  Node* nextNode = wave && !wave->isFinalWave ? wave->nextWave.Get() : nullptr;
  ZRWave* next = nextNode ? nextNode->GetComponent<ZRWave>() : nullptr;
  // With no wave to flee to, the boss only runs to its escape point and stays one of its wave's
  // enemies: leaving would clear a final wave, and win the level, while the boss still lives.
  if (!next) return;
  wave->RemoveEnemy(this);
  waveHandler = next;
  next->AddEnemy(this);
  isAlerted = false;
  next->isAlertOnWaveStart = true;
  coverPoints.clear();
  if (AIWaypointsContainer* cover = next->bossCoverPoints.Get()) coverPoints = cover->waypoints;
}

void EnhancedAIShooterWithHealth::EscapeStep() {
  // An escape ignores all damage, so a boss that cannot run ends it where it stands rather than
  // become unkillable: without an escape point for this escape (also when it has fewer points than
  // thresholds), without an agent, as a static enemy, or held still by the arrows or the kill cam.
  const size_t index = static_cast<size_t>(currentEscapeThresholdIndex - 1);
  Node* point = index < escapePoints.size() ? escapePoints[index].Get() : nullptr;
  if (!point) engine::Log::Error(kNoEscapePoint);
  engine::NavAgent* a = navAgent.Get();
  if (!point || !a || isStaticEnemy || isFrozen) {
    currentState = AIState::Idle;
    return;
  }
  if (!a->enabled()) ResetAgent();  // hit before the reset after set-up
  SetAnimationFlags(false, false, false, false, false, true);
  if (!AgentReady()) return;
  navAgent->SetStopped(false);
  // The run is planned once. Planned again from every step of the way, a point beside a roof is met
  // on the roof from the ground and on the ground from the roof, and the boss would run in circles.
  if (!escapeRunPlanned) {
    escapeRunPlanned = true;
    if (!navAgent->GoTo(point->transform.position())) {
      currentState = AIState::Idle;  // no way there (logged by the agent): the escape ends here
      return;
    }
  }
  if (!navAgent->pathPending() && navAgent->remainingDistance() < 0.5f) currentState = AIState::Idle;
}

// ---- Death ----

void EnhancedAIShooterWithHealth::Die() {
  killed = true;
  currentState = AIState::Dead;
  SetAnimationFlags(false, false, false, false, false, false);
  engine::Animator* anim = animator.Get();
  if (anim) anim->SetTrigger("Die");
  if (AgentReady()) navAgent->SetStopped(true);
  if (Node* marker = hudElement.Get()) marker->SetActive(false);

  if (anim) anim->SetEnabled(false);
  if (engine::NavAgent* a = navAgent.Get()) a->SetEnabled(false);
  for (const auto& ref : ragdollRigidbodies) {
    if (RigidBody* body = ref.Get()) body->SetKinematic(false);
  }
  if (RigidBody* body = hitRigidBody.Get()) {
    BodyImpulse(*body, lastHitPoint, hitDirection);
  } else if (lastHitPoint.SqrMagnitude() >= 1e-10f) {
    RagdollImpulse(lastHitPoint, lastHitForce);
  }

  if (Node* effect = deathEffectTemplate.Get()) engine::Instantiate(*effect, transform().position(), Quat::Identity());
  CallLater("DeActivateObject", kDeactivateDelay);

  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!isEnvAnimal && !isDummyAnimal && hud) hud->EnemyKilled();

  if (headShot) {
    for (const auto& ref : extraObjects) {
      if (RigidBody* extra = ref.Get()) DropBody(*extra, extra->node().GetComponent<engine::Collider>());
    }
  }

  // The organ banner: the first organ flag picks the picture and its counter.
  const bool organ = headShot || heartShot || lungShot;
  if (hud) {
    if (headShot) {
      if (hud->organAlertImage) hud->organAlertImage->sprite = hud->headShotImage;
      hud->headShotCount += 1;
    } else if (heartShot) {
      if (hud->organAlertImage) hud->organAlertImage->sprite = hud->heartShotImage;
      hud->heartShotCount += 1;
    } else if (lungShot) {
      if (hud->organAlertImage) hud->organAlertImage->sprite = hud->lungShotImage;
      hud->lungShotCount += 1;
    }
  }
  engine::Ref<Node> banner;
  if (hud && hud->organAlertImage) banner = &hud->organAlertImage->node();
  if (organ) {
    if (Node* b = banner.Get()) {
      b->SetActive(false);
      b->SetActive(true);
    }
    headShot = heartShot = lungShot = false;
  }
  if (hud) hud->StartRoutine(HideOrganBanner(banner, kOrganBannerSeconds));

  // The mission count goes up before the wave, whose kill count flushes the store with it.
  ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS);
  if (ZRWave* wave = waveHandler.Get()) wave->RemoveEnemy(this);

  if (ZRAIWeapon* weapon = currentAIWeapon.Get()) {
    if (RigidBody* body = weapon->weaponRB.Get()) {
      body->SetMass(10);
      body->node().SetParent(nullptr);
      body->SetKinematic(false);
      weapon->node().SetActive(false);
      DropBody(*body, weapon->weaponCollider.Get());
    }
  }

  if (engine::AudioSource* source = audioSource.Get(); source && deathAudio) source->PlayOneShot(deathAudio);
  if (CivilianController* civilian = civilianController.Get()) civilian->OnAlert();
}

void EnhancedAIShooterWithHealth::DropBody(RigidBody& body, engine::Collider* collider) {
  body.SetKinematic(false);
  if (body.node().parent()) body.node().SetParent(nullptr);
  const Vec3 push = (transform().forward() + Vec3::Up()) * dropForce;
  body.AddForce(push, engine::ForceMode::Impulse);
  body.AddTorque(Random::InsideUnitSphere() * dropForce, engine::ForceMode::Impulse);
  if (collider) collider->SetEnabled(true);
}

void EnhancedAIShooterWithHealth::BodyImpulse(RigidBody& body, Vec3 point, Vec3 direction) {
  if (hitByArrow) return;
  if (applyExplosiveForce) forceAmountRigidBody *= 2;
  Vec3 d = (direction.Normalized() + Vec3::Up() * upForceMultiplier).Normalized();
  if (d.SqrMagnitude() < 1e-10f) d = Vec3::Up();
  body.AddForceAtPosition(d * forceAmountRigidBody, point, engine::ForceMode::Impulse);
  body.AddTorque(Random::InsideUnitSphere() * forceAmountRigidBody * 0.1f, engine::ForceMode::Impulse);
}

void EnhancedAIShooterWithHealth::RagdollImpulse(Vec3 point, float force) {
  if (hitByArrow) return;
  for (const auto& ref : ragdollRigidbodies) {
    RigidBody* body = ref.Get();
    if (!body) continue;
    Vec3 away = body->position() - point;
    float r = away.Magnitude();
    float falloff = std::clamp(1.0f - 0.5f * r, 0.0f, 1.0f);
    Vec3 u = r > 1e-6f ? away / r : Vec3{};
    body->AddForce(Vec3{u.x, u.y + 0.5f, u.z} * (falloff * force), engine::ForceMode::Impulse);
  }
}
