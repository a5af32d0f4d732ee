/*
 * Runs a gunner from its first frame to its death. Each frame OnFrame passes the cone test inFOV
 * to sight_gunner::Watch, while the StartFiring routine waits for isInFov and fires through
 * sight_gunner::Shoot. DisableRagdol has to run before EnemyDie, because it fills the two lists
 * that the death uses to drop the body or scatter the pieces. EnemyDie ends both activities:
 * isDead stops the watching and StopRoutine the firing.
 */
#include "enemies/FOVDetection.h"

#include <array>

#include "enemies/SightGunner.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/kits/SmoothFollow.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenAnimation.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"

using engine::Vec3;

namespace {

// A vector too short to give a direction becomes zero, which callers can test for, instead of
// being divided by a length near zero.
Vec3 SafeNormal(Vec3 v) { return v.Magnitude() > 1e-5f ? v.Normalized() : Vec3::Zero(); }

}  // namespace

void FOVDetection::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartFiring", &FOVDetection::StartFiring);
  m.Add("EnemyDie", &FOVDetection::EnemyDie);
  m.Add("DisableRagdol", &FOVDetection::DisableRagdol);
  m.Add("DisableBody", &FOVDetection::DisableBody);
}

bool FOVDetection::inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle, float maxRadius,
                         uint32_t mask) {
  std::array<engine::Collider*, kOverlapBuffer> overlaps{};
  const Vec3 from = checking.transform.position();
  const int count = engine::Physics::OverlapSphere(from, maxRadius, overlaps, engine::LayerMask::All);
  for (int i = 0; i < count; ++i) {
    // Only a collider on the target's own node passes here; one on a child node counts later, when
    // the ray meets it.
    if (!overlaps[static_cast<size_t>(i)] || &overlaps[static_cast<size_t>(i)]->node() != &target) continue;
    const Vec3 to = target.transform.position() - from;
    // The cone is tested on the ground plane, so a player below a level gaze is still in front; the
    // line of sight keeps the height.
    Vec3 flat = SafeNormal(to);
    // Dropping the height after normalising shortens the vector but leaves its ground direction,
    // and the angle does not depend on length. For an offset of (0, -3, 4) the flat vector is (0,
    // 0, 0.8), so a level gaze along z gives 0 degrees.
    flat.y = 0;
    const Vec3 forward = checking.transform.forward();
    // A target straight above or below has no ground direction; it counts as 0 degrees, and the
    // ray alone decides.
    const float angle = flat.SqrMagnitude() == 0 || forward.SqrMagnitude() == 0 ? 0.0f : Vec3::Angle(forward, flat);
    if (angle > maxAngle) continue;
    engine::RayHit hit;
    if (!engine::Physics::Ray(from, SafeNormal(to), hit, maxRadius, mask)) continue;
    // The target's own parts are the target: a ray that meets the trigger round the player (his
    // pickup sphere) has reached him.
    const engine::Node* seen = hit.collider ? &hit.collider->node() : nullptr;
    if (seen == &target || hit.node == &target || (seen && seen->IsChildOf(target))) return true;
  }
  return false;
}

void FOVDetection::OnFirstFrame() {
  myTransform = &node();
  if (FirstPersonPlayer* p = FirstPersonPlayer::instance.Get()) {
    player = &p->node();
    targetPos = p->transform().position();
  }
  MMIcon = node().GetComponentInChildren<engine::MinimapItem>(true);
  StartRoutine("StartFiring");
  DisableRagdol();
}

void FOVDetection::OnFrame() {
  if (isDead) return;
  sight_gunner::Watch(*this, flightPath.Get(), &FOVDetection::inFOV);
}

engine::Routine FOVDetection::StartFiring() {
  while (true) {
    const FirstPersonPlayer* p = FirstPersonPlayer::instance.Get();
    if (!p || p->hitPoints < 0) co_return;
    co_await engine::Until([this] { return isInFov; });
    // Each shot flips the flash, so a full blink takes two shots, about 0.06 s.
    if (engine::Node* flash = muzzle.Get()) flash->SetActive(!flash->activeSelf());
    co_await engine::Seconds(kShotSeconds);
    if (!sight_gunner::Shoot(*this, kHitDraw, hits_)) co_return;
  }
}

void FOVDetection::EnemyDie() {
  StopRoutine("StartFiring");
  if (engine::MinimapItem* icon = MMIcon.Get()) icon->Hide();
  isInFov = false;
  isDead = true;
  if (engine::Node* flash = muzzle.Get()) flash->SetActive(false);
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->SetEnabled(false);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  if (isADrown) {
    // The path and the follower are stopped first, so that neither keeps steering the drone while
    // its pieces fly.
    if (engine::TweenPath* path = flightPath.Get()) path->Kill();
    if (auto* follow = GetComponent<engine::SmoothFollow>()) follow->SetEnabled(false);
    for (const auto& piece : rigColliders) {
      engine::Collider* c = piece.Get();
      if (!c) continue;
      c->SetEnabled(true);
      // A tween left on the piece could go on moving it against the physics.
      if (auto* tween = c->GetComponent<engine::TweenAnimation>()) engine::Destroy(tween);
      auto* body = c->node().AddComponent<engine::RigidBody>();
      const float a = engine::Random::Float(-5, 5);
      const float b = engine::Random::Float(-5, 5);
      const float cz = engine::Random::Float(-5, 1);
      // With draws of -5 to 5 the x and y forces lie between -500 and 500; z runs from -500 to
      // 100, so pieces mostly go toward negative z.
      body->AddForce(Vec3(kPieceForce * a, kPieceForce * b, kPieceForce * cz));
    }
  } else {
    for (const auto& body : rigRigidbodies) {
      if (engine::RigidBody* b = body.Get()) b->SetKinematic(false);
    }
  }
  CallLater("DisableBody", kBodyHideDelay);
}

void FOVDetection::DisableRagdol() {
  // Emptying the lists first keeps a repeated call from entering the same parts twice.
  rigColliders.clear();
  rigRigidbodies.clear();
  const engine::Node* root = Ragdol.Get();
  if (!root) return;
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) rigColliders.emplace_back(c);
  for (engine::RigidBody* b : root->GetComponentsInChildren<engine::RigidBody>(true)) {
    b->SetKinematic(true);
    rigRigidbodies.emplace_back(b);
  }
}

void FOVDetection::DisableBody() {
  if (engine::Node* body = Ragdol.Get()) body->SetActive(false);
}
