#include "engine/kits/firstperson/KitPlayer.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/kits/firstperson/KitInput.h"
#include "engine/kits/firstperson/KitLook.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/kits/firstperson/KitWeaponSlots.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr float kMovingInput = 0.0001f;  // squared input length below which the body stands still
constexpr float kSprintForward = 0.1f;   // forward input a sprint needs
constexpr float kGroundedFall = -1.0f;   // m/s kept pressing a grounded body down

Image* ImageOf(const Ref<Node>& node) {
  Node* n = node.Get();
  return n ? n->GetComponent<Image>() : nullptr;
}

}  // namespace

void KitPlayer::RegisterMethods(MethodTable& m) { m.Add("Die", &KitPlayer::Die); }

void KitPlayer::OnCreate() {
  current = this;
  if (!input) input = GetComponent<KitInput>();
  if (!look) look = node().GetComponentInChildren<KitLook>(true);
  if (!slots) slots = node().GetComponentInChildren<KitWeaponSlots>(true);
}

void KitPlayer::OnFrame() {
  if (!deathReported_ && healthDrainPerSecond > 0 && hitPoints >= 1) {
    hitPoints -= healthDrainPerSecond * Time::deltaTime();
    if (hitPoints < 1) {
      if (!showNegativeHitPoints && hitPoints < 0) hitPoints = 0;
      ReportDeath();
    }
  }
  UpdatePainFade();
  if (deathReported_ || paused) {
    moving_ = false;
    return;
  }
  Walk();
  UpdateZoom();
}

void KitPlayer::UpdatePainFade() {
  Image* image = ImageOf(painFadeObj);
  if (!image || image->color.a <= 0) return;
  const float step = painFadeSeconds > 0 ? Time::unscaledDeltaTime() / painFadeSeconds : 1.0f;
  image->color.a = Mathf::Max(0.0f, image->color.a - step);
}

void KitPlayer::Walk() {
  KitInput* in = input.Get();
  Vec2 move = in ? Vec2(in->moveX, in->moveY) : Vec2::Zero();
  if (move.SqrMagnitude() > 1) move = move.Normalized();
  moving_ = move.SqrMagnitude() > kMovingInput;

  const bool wantSprint = in && in->sprintHold && move.y > kSprintForward && !prone;
  if (wantSprint && !sprinting_) {
    sprinting_ = true;
    EndZoom(ZoomExit::Sprint);
  } else if (!wantSprint) {
    sprinting_ = false;
  }
  if (moving_) {
    if (KitLook* view = look.Get()) view->playerMovedTime = Time::time();
  }

  auto* mover = GetComponent<CapsuleMover>();
  if (!mover) return;
  const Node* heading = look ? &look->node() : &node();
  Vec3 forward = Vec3::ProjectOnPlane(heading->transform.forward(), Vec3::Up());
  forward = forward.SqrMagnitude() > 0 ? forward.Normalized() : Vec3::Forward();
  const Vec3 right = Vec3::Cross(Vec3::Up(), forward);
  const float dt = Time::deltaTime();
  fallSpeed_ = mover->isGrounded() ? kGroundedFall : fallSpeed_ + Physics::gravity().y * dt;
  const float speed = sprinting_ ? sprintSpeed : walkSpeed;
  mover->Move((forward * move.y + right * move.x) * (speed * dt) + Vec3::Up() * (fallSpeed_ * dt));
}

void KitPlayer::UpdateZoom() {
  KitInput* in = input.Get();
  if (!in) return;
  const float now = Time::time();
  if (!zoomed) {
    KitWeapon* weapon = WeaponInHand();
    const bool allowed = weapon && weapon->canZoom && !weapon->reloading() && !(slots && slots->switching()) &&
                         !sprinting_ && !(prone && moving_) && now >= blockedUntil_;
    if (in->zoomHold && allowed) {
      zoomed = true;
      zoomStart_ = now;
      ZoomOpened();
    }
    return;
  }
  if (in->zoomPress) {
    EndZoom(ZoomExit::Toggle);
  } else if ((!in->zoomHold && now > zoomStart_ + zoomDelay) || (prone && moving_)) {
    EndZoom(ZoomExit::Released);
  }
}

bool KitPlayer::blocking() const {
  const KitWeapon* weapon = WeaponInHand();
  return zoomed && weapon && weapon->zoomIsBlock;
}

KitWeapon* KitPlayer::WeaponInHand() const {
  const KitWeaponSlots* holder = slots.Get();
  return holder ? holder->WeaponAt(holder->currentWeapon) : nullptr;
}

void KitPlayer::ApplyDamage(float amount) {
  if (hitPoints < 1) {
    if (!showNegativeHitPoints && hitPoints < 0) hitPoints = 0;
    return;
  }
  hitPoints -= amount;
  if (Image* image = ImageOf(painFadeObj)) {
    image->node().SetActive(true);
    image->color.a = 1;
  }
  if (blocking()) {
    blockedUntil_ = Time::time() + blockRecoverySeconds;
    EndZoom(ZoomExit::BlockBroken);
  }
  if (hitPoints < 1) {
    if (!showNegativeHitPoints && hitPoints < 0) hitPoints = 0;
    ReportDeath();
  }
}

void KitPlayer::ApplyDamage(float amount, Node* /*attacker*/, bool /*melee*/) { ApplyDamage(amount); }

bool KitPlayer::HealPlayer(float amount) {
  if (hitPoints >= maxHitPoints) return false;
  hitPoints = Mathf::Min(maxHitPoints, hitPoints + amount);
  return true;
}

void KitPlayer::EndZoom(ZoomExit why) {
  zoomed = false;
  ZoomClosed(why);
}

void KitPlayer::CancelActions() {
  sprinting_ = false;
  EndZoom(ZoomExit::Cancelled);
}

void KitPlayer::ReportDeath() {
  if (deathReported_) return;
  deathReported_ = true;
  HitPointsGone();
}

void KitPlayer::HitPointsGone() { node().CallMethod("Die"); }

void KitPlayer::Die() {
  if (dying_) return;
  dying_ = true;
  deathReported_ = true;
  restarting = true;
  CancelActions();
  if (KitWeaponSlots* holder = slots.Get()) {
    holder->deadDropped = true;
    holder->DropWeapon(holder->currentWeapon);
  }
  if (node().activeInHierarchy()) StartRoutine(FadeOut());
}

Routine KitPlayer::FadeOut() {
  Node* fade = fadeObj.Get();
  if (fade) fade->SetActive(true);
  // The fade is drawn over the view, so it runs on real time whatever the game's speed.
  const float start = Time::unscaledTime();
  while (Time::unscaledTime() < start + fadeSeconds) {
    if (Image* image = ImageOf(fadeObj)) image->color.a = (Time::unscaledTime() - start) / fadeSeconds;
    co_await NextFrame();
  }
  if (Image* image = ImageOf(fadeObj)) image->color.a = 1;
  DeathFadeComplete();
}

void KitPlayer::DeathFadeComplete() { Scenes::ReloadActive(); }

}  // namespace engine
