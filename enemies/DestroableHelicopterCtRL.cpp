/*
 * Runs a gunner helicopter from its first frame to its wreck. Each frame watches for the target
 * while the StartFiring routine waits for isInFov and shoots; hits drain Health through
 * HelicoperGotShotted(). The fatal hit breaks the machine into loose pieces, stops the firing and
 * starts ExplosionAfterDeley, which reports the kill and settles the wreck later. isDead ends the
 * watching and makes further hits do nothing.
 */
#include "enemies/DestroableHelicopterCtRL.h"

#include "core/MConstants.h"
#include "enemies/FOVDetection.h"
#include "enemies/SightGunner.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/kits/SmoothFollow.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenAnimation.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"

using engine::Vec3;

namespace {

bool InSurvival() { return MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE; }

}  // namespace

void DestroableHelicopterCtRL::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartFiring", &DestroableHelicopterCtRL::StartFiring);
  m.Add("ExplosionAfterDeley", &DestroableHelicopterCtRL::ExplosionAfterDeley);
  m.Add("EnemyDie", &DestroableHelicopterCtRL::EnemyDie);
}

bool DestroableHelicopterCtRL::inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle,
                                     float maxRadius, uint32_t mask) {
  return FOVDetection::inFOV(checking, target, maxAngle, maxRadius, mask);
}

void DestroableHelicopterCtRL::OnFirstFrame() {
  myTransform = &node();
  if (FirstPersonPlayer* p = FirstPersonPlayer::instance.Get()) {
    player = &p->node();
    targetPos = p->transform().position();
  }
  MMIcon = node().GetComponentInChildren<engine::MinimapItem>(true);
  StartRoutine("StartFiring");
  if (InSurvival() && player) transform().LookAt(player->transform.position());
}

void DestroableHelicopterCtRL::OnFrame() {
  if (isDead || MConstants::isGameOver) return;
  sight_gunner::Watch(*this, FlightPath.Get(), &DestroableHelicopterCtRL::inFOV);
}

// Each round waits for the sight flag, flips the muzzle flash, waits one shot interval and then
// shoots, so the flash is on in one round and off in the next. The routine ends when the player is
// missing, its hitPoints are below 0 or Shoot() returns false.
engine::Routine DestroableHelicopterCtRL::StartFiring() {
  while (true) {
    const FirstPersonPlayer* p = FirstPersonPlayer::instance.Get();
    if (!p || p->hitPoints < 0) co_return;
    co_await engine::Until([this] { return isInFov; });
    if (engine::Node* flash = muzzle.Get()) flash->SetActive(!flash->activeSelf());
    co_await engine::Seconds(FOVDetection::kShotSeconds);
    if (!sight_gunner::Shoot(*this, FOVDetection::kHitDraw, hits_)) co_return;
  }
}

void DestroableHelicopterCtRL::HelicoperGotShotted(Vec3 hitPoint, float damage) {
  if (isDead) return;
  // With Health at 50 and hits of 20, the first two leave 30 and 10 and may add smoke; the third
  // leaves -10 and destroys the helicopter.
  Health -= damage;
  if (Health > 0) {
    // Smoke shows at the first three points struck, as far as the scene gives smoke objects.
    if (FireNumber >= 0 && FireNumber < kSmokePoints && static_cast<size_t>(FireNumber) < Smoke.size()) {
      if (engine::Node* smoke = Smoke[static_cast<size_t>(FireNumber)].Get()) {
        smoke->transform.SetPosition(hitPoint);
        smoke->SetActive(true);
      }
    }
  } else {
    if (engine::Node* blast = Explosion.Get()) blast->SetActive(true);
    for (const auto& ref : Pieces) {
      engine::Node* piece = ref.Get();
      if (!piece) continue;
      auto* body = piece->GetComponent<engine::RigidBody>();
      piece->layer = kWreckLayer;
      // Detached so the piece moves on its own instead of following the helicopter; its tween goes
      // too, or it would go on animating the piece against the physics.
      piece->SetParent(nullptr);
      if (auto* tween = piece->GetComponent<engine::TweenAnimation>()) engine::Destroy(tween);
      if (body) {
        body->SetKinematic(false);
        const auto x = static_cast<float>(engine::Random::Int(-1000, 1000));
        // The vertical part is never negative, so pieces are thrown to any side but not downward.
        const auto y = static_cast<float>(engine::Random::Int(0, 1000));
        const auto z = static_cast<float>(engine::Random::Int(-1000, 1000));
        body->AddForce(Vec3(x, y, z));
      }
      if (engine::TweenPath* path = FlightPath.Get()) path->Kill();
    }
    // Stopped before the flash is hidden below, or the routine's next round could switch it on
    // again.
    StopRoutine("StartFiring");
    if (engine::MinimapItem* icon = MMIcon.Get()) icon->Hide();
    isInFov = false;
    isDead = true;
    if (engine::Node* flash = muzzle.Get()) flash->SetActive(false);
    if (auto* body = GetComponent<engine::RigidBody>()) {
      body->node().layer = kWreckLayer;
      body->SetKinematic(false);
    }
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->SetEnabled(false);
    StartRoutine("ExplosionAfterDeley");
  }
  // Counts each hit that got past the death check, so the next one takes the next smoke object.
  FireNumber += 1;
}

engine::Routine DestroableHelicopterCtRL::ExplosionAfterDeley() {
  co_await engine::Seconds(kReportDelay);
  if (auto* follow = GetComponent<engine::SmoothFollow>()) follow->SetEnabled(false);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  co_await engine::Seconds(kSettleDelay);
  // Kinematic again, the wreck stays where it has come to by now.
  if (auto* body = GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  // Outside survival mode the pieces stay in the scene.
  if (!InSurvival()) co_return;
  for (const auto& ref : Pieces) {
    if (engine::Node* piece = ref.Get()) engine::Destroy(piece, kPieceRemoveDelay);
  }
}
