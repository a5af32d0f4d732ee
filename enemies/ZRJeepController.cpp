/*
 * Drives a jeep gunner through two phases. From the first frame a routine turns him toward the
 * target and fires whenever the next shot is due, with his rigid bodies held kinematic. OnDamage
 * ends that phase: it frees the bodies, detaches him, clears the flag the routine loops on and
 * pushes the bodies away from the blast.
 */
#include "enemies/ZRJeepController.h"

#include "enemies/ZRAIWeapon.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/kits/SplineFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "levels/ZRHurdleBreaker.h"
#include "levels/ZrPlayerUIController.h"

using engine::Node;
using engine::Quat;
using engine::Time;
using engine::Vec3;


void ZRJeepController::OnFirstFrame() {
  ragdollRigidbodies.clear();
  for (engine::RigidBody* body : node().GetComponentsInChildren<engine::RigidBody>(true)) {
    body->SetKinematic(true);
    ragdollRigidbodies.emplace_back(body);
  }
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) targetTransform = side->playerTagetBoneTransform;
  if (!targetTransform) engine::Log::Error("ZRJeepController ", node().Path(), ": no player to aim at");
  StartRoutine(FireSequence());
  animator = GetComponentInChildren<engine::Animator>(true);
}

engine::Routine ZRJeepController::FireSequence() {
  while (isShootingEnabled) {
    if (Time::time() >= nextFireTime) {
      FireOneShot();
      if (engine::AudioSource* source = audioSource.Get()) source->Play();
      // Counted from now and not from the planned time, so a slow frame delays later shots instead
      // of causing a burst. A rate of 2 gives a shot every 0.5 s.
      nextFireTime = Time::time() + 1.0f / randomFireRate;
    }
    TurnTowardTarget();
    co_await engine::NextFrame{};
  }
}

void ZRJeepController::TurnTowardTarget() {
  Node* body = enemyTransform.Get();
  const Node* target = targetTransform.Get();
  if (!body || !target) return;
  Vec3 heading = target->transform.position() - body->transform.position();
  // Dropping the height difference keeps the body upright when the target is above or below it.
  heading.y = 0;
  // Less than 0.0001 apart on the ground plane, there is no usable direction to look along.
  if (heading.SqrMagnitude() < 1e-8f) return;
  // At 100 frames per second the factor is 50 * 0.01 = 0.5, so each frame closes half of the
  // remaining angle.
  body->transform.SetRotation(Quat::Slerp(body->transform.rotation(), Quat::LookRotation(heading), kTurnRate * Time::deltaTime()));
}

void ZRJeepController::FireOneShot() {
  const Node* target = targetTransform.Get();
  ZRAIWeapon* weapon = currentAIWeapon.Get();
  if (!target || !weapon) return;
  const AIShotAim aim = weapon->Aim(target->transform.position(), offsetVector);
  engine::ParticleSystem* tracer = weapon->bulletParticle.Get();
  // The starting value serves a weapon with no pellets: the ray then follows the unspread aim.
  Vec3 direction = aim.base * Vec3::Forward();
  for (int32_t pellet = 0; pellet < weapon->pelletsPerShot; ++pellet) {
    direction = weapon->Pellet(aim, fireRotation);
    if (tracer) tracer->Play();
  }
  // One sound, one flash and one ray per shot, however many pellets it has: the ray follows the last.
  if (engine::AudioSource* source = audioSource.Get(); source && weapon->fireAudio) source->PlayOneShot(weapon->fireAudio);
  if (engine::ParticleSystem* flash = weapon->muzzleParticle.Get()) flash->Play();
  // Cleared first so that lastHit() does not keep the previous shot's result after a miss.
  hit = {};
  if (engine::Physics::Ray(aim.origin, direction, hit, ZRAIWeapon::kShotRange, enemyLayerMask)) weapon->Strike(hit);
}

void ZRJeepController::OnTriggerBegin(engine::Collider& other) {
  if (!other.node().CompareTag("Stop")) return;
  if (engine::SplineFollower* follower = splineController.Get()) follower->Stop();
}

void ZRJeepController::OnDamage(Vec3 hitPoint) {
  // The animator must stop posing the body, and the parts must stop being kinematic, before the
  // push below: a kinematic body does not respond to forces.
  if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
  for (const auto& ref : ragdollRigidbodies) {
    if (engine::RigidBody* body = ref.Get()) body->SetKinematic(false);
  }
  node().SetParent(nullptr);
  if (Node* body = enemyTransform.Get()) body->SetParent(nullptr);
  // The fire routine sees this when it next resumes, and ends.
  isShootingEnabled = false;
  // Pushed away from the blast, a little upward, less the further a part is (nothing beyond 2 m).
  for (const auto& ref : ragdollRigidbodies) {
    engine::RigidBody* body = ref.Get();
    if (!body) continue;
    const Vec3 from = body->position() - hitPoint;
    const float falloff = engine::Mathf::Clamp01(1.0f - 0.5f * from.Magnitude());
    const Vec3 u = from.SqrMagnitude() > 0 ? from.Normalized() : Vec3::Zero();
    // A part 1 m to the side has falloff 0.5 and gets the impulse (50, 25, 0). One exactly at the
    // blast point has no direction and gets only the lift, (0, 50, 0).
    body->AddForce(Vec3(u.x, u.y + kBlastLift, u.z) * (falloff * kBlastForce), engine::ForceMode::Impulse);
  }
}
