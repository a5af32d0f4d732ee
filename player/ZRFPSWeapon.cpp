/*
 * Drives a weapon model through animator triggers, keeps it turned toward the aim point each
 * frame, and plays the muzzle flash and tracer for each shot. Each reference is checked before
 * use, so a weapon lacking one part still runs the others.
 */
#include "player/ZRFPSWeapon.h"

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"

void ZRFPSWeapon::RegisterMethods(engine::MethodTable& m) {
  m.Add("Show", &ZRFPSWeapon::Show);
  m.Add("Hide", &ZRFPSWeapon::Hide);
}

void ZRFPSWeapon::Show() {
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("Ready");
}

void ZRFPSWeapon::Hide() {
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("Neutral");
}

void ZRFPSWeapon::OnFrame() {
  engine::Node* model = weapon.Get();
  engine::Node* target = ikTarget.Get();
  if (model && target) model->transform.LookAt(target->transform.position());
}

void ZRFPSWeapon::OnFire(const engine::RayHit& hit) {
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("Fire");

  if (engine::Node* muzzle = muzzleParticles.Get()) {
    if (!isAnimateMuzzle) {
      // Off and on again restarts the flash's particles.
      muzzle->SetActive(false);
      muzzle->SetActive(true);
    } else {
      const float now = engine::Time::time();
      // Only the flash is limited: after one at 1.00 s, a shot at 1.05 s gets none and one at 1.09
      // s flashes again.
      if (now > lastFireTime + kFlashInterval) {
        lastFireTime = now;
        StartRoutine(FlashMuzzle());
      }
    }
  }

  if (engine::ParticleSystem* tracer = TraceParticles.Get()) {
    engine::Transform& t = tracer->transform();
    // An empty record (a miss) has its point at the origin: the tracer then runs along the barrel.
    const bool farHit = engine::Vec3::Distance(hit.point, t.position()) > kTracerMinDistance;
    // Distance alone would not catch a miss, because the tracer can itself be over 7 m from the
    // origin.
    if (farHit && hit.point != engine::Vec3::Zero()) {
      t.LookAt(hit.point);
    } else {
      // Clears the turn left by an earlier shot's LookAt.
      t.SetLocalRotation(engine::Quat::Identity());
    }
    tracer->Play();
  }
}

engine::Routine ZRFPSWeapon::FlashMuzzle() {
  engine::Node* muzzle = muzzleParticles.Get();
  if (!muzzle) co_return;
  muzzle->transform.Rotate({0, 0, engine::Random::Float(0.0f, 360.0f)});
  muzzle->SetActive(true);
  // Shorter than kFlashInterval, so a flash is normally off before the next begins.
  co_await engine::Seconds(kFlashSeconds);
  // Looked up again because the muzzle object may have gone during the wait.
  if (engine::Node* m = muzzleParticles.Get()) m->SetActive(false);
}
