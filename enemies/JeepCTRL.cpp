/*
 * Moves a vehicle from driving to one of its end states and handles its riders to match.
 * OnFirstFrame looks up the player and readies the dummies, OnFrame watches the distance, and
 * dELAYtOJEEB then leads through a roll-out to Stop_Jeep_And_Enable_AI. Stopping and wrecking
 * share IsjeepExploed: whichever comes first sets it, and the other then leaves the riders alone.
 * KillDriving, ReleaseRiders and HideIcon hold steps these paths have in common.
 */
#include "enemies/JeepCTRL.h"

#include "engine/Log.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Label.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/ZrPlayerUIController.h"
#include "player/first_person/FirstPersonPlayer.h"

using engine::Node;

// StartRoutine, StopRoutine and CallLater in this class find methods by these strings, so a
// renamed entry must be changed at its callers too.
void JeepCTRL::RegisterMethods(engine::MethodTable& m) {
  m.Add("ShowMessageText", &JeepCTRL::ShowMessageText);
  m.Add("dELAYtOJEEB", &JeepCTRL::dELAYtOJEEB);
  m.Add("FreezTank", &JeepCTRL::FreezTank);
  m.Add("Stop_Jeep_And_Enable_AI", &JeepCTRL::Stop_Jeep_And_Enable_AI);
  m.Add("JeepExplod", &JeepCTRL::JeepExplod);
  m.Add("Enable_Ai_Disable_Jeep", &JeepCTRL::Enable_Ai_Disable_Jeep);
}

void JeepCTRL::OnFirstFrame() {
  isJeepTankLevel = true;
  // The first-person player of the hunting scenes; in the wave levels, the cover player's rig.
  if (FirstPersonPlayer* player = FirstPersonPlayer::instance.Get()) {
    Player = &player->node();
  } else if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get(); side && side->followWayPoints) {
    Player = &side->followWayPoints->node();
  }
  if (!Player) engine::Log::Error("JeepCTRL ", node().Path(), ": no player to drive at");
  MMIcon = GetComponentInChildren<engine::MinimapItem>(true);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) GarnadeBtn = hud->ThrowGrenadeButton;
  // The dummies ride as rigid puppets until a wreck throws them off.
  for (const auto& ref : Enemies_Dummies) {
    Node* dummy = ref.Get();
    if (!dummy) continue;
    // Kinematic bodies and disabled colliders keep the ragdoll parts from reacting to physics on
    // the moving vehicle; JeepExplod reverses both settings.
    for (engine::RigidBody* body : dummy->GetComponentsInChildren<engine::RigidBody>(true)) body->SetKinematic(true);
    for (engine::Collider* collider : dummy->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
  }
}

void JeepCTRL::OnEnable() { StartRoutine("ShowMessageText"); }

// Counted from enabling, the text appears at 1 s, is cleared at 4 s, and the button's animation is
// killed at 6 s.
engine::Routine JeepCTRL::ShowMessageText() {
  co_await engine::Seconds{kHintDelay};
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Label* line = hud ? hud->textWave.Get() : nullptr) line->text = message;
  if (engine::TweenAnimation* button = GarnadeBtn.Get()) button->Play();
  co_await engine::Seconds{kHintSeconds};
  // The HUD is looked up again because it may have gone during the wait.
  hud = HudMenuManager::instance.Get();
  if (engine::Label* line = hud ? hud->textWave.Get() : nullptr) line->text.clear();
  co_await engine::Seconds{kButtonPulseAfterHint};
  if (engine::TweenAnimation* button = GarnadeBtn.Get()) button->Kill();
}

void JeepCTRL::OnFrame() {
  const Node* player = Player.Get();
  if (!player || PlayerDetected) return;
  // The comparison is strict: at 7.9 m the stop begins, at exactly 8 m it does not. PlayerDetected
  // then keeps later frames from starting the routine again.
  if (engine::Vec3::Distance(transform().position(), player->transform.position()) < kDetectDistance) {
    StartRoutine("dELAYtOJEEB");
    PlayerDetected = true;
  }
}

engine::Routine JeepCTRL::dELAYtOJEEB() {
  // The tweens must end first, or the path would go on moving a body that physics is about to take
  // over.
  KillDriving();
  // Heavy and free, it rolls out to a stop.
  if (engine::RigidBody* body = VehicleBody()) {
    body->SetMass(kStopMass);
    body->SetKinematic(false);
  }
  co_await engine::Seconds{kRollOutSeconds};
  // If a hit has already stopped the vehicle during the roll-out, this call returns at its
  // IsjeepExploed check and the riders are not released twice.
  Stop_Jeep_And_Enable_AI();
  co_await engine::Seconds{kAfterReleaseSeconds};
}

void JeepCTRL::Stop_Jeep_And_Enable_AI() {
  if (IsjeepExploed) return;
  IsjeepExploed = true;
  KillDriving();
  ReleaseRiders();
  // Holds the body in place again, since the proximity stop had freed it to roll.
  if (engine::RigidBody* body = VehicleBody()) body->SetKinematic(true);
  HideIcon();
}

void JeepCTRL::JeepExplod() {
  isJeepTankLevel = false;
  engine::RigidBody* body = VehicleBody();
  if (body) body->SetKinematic(false);
  // Only a vehicle that has not stopped yet still carries its dummies; after a stop the real
  // riders are out, so the whole block is skipped and no kills are counted here.
  if (!IsjeepExploed) {
    PlayerDetected = true;
    IsjeepExploed = true;
    // Ends a proximity stop that is still waiting, so the real riders stay off and the dummies
    // remain the ones thrown.
    StopRoutine("dELAYtOJEEB");
    HideIcon();
    if (engine::TweenPath* path = pathTween.Get()) path->Kill();
    node().layer = kWreckLayer;
    for (const auto& ref : Tires) {
      engine::TweenAnimation* tire = ref.Get();
      if (!tire) continue;
      SetMainTexture(&tire->node(), DestroyableTextures);
      tire->Kill();
      tire->node().layer = kWreckLayer;
    }
    // Each dummy falls off as a ragdoll and counts as a kill.
    for (const auto& ref : Enemies_Dummies) {
      Node* dummy = ref.Get();
      if (!dummy) continue;
      // Detached first, so the dummy falls by itself instead of following the wreck.
      dummy->SetParent(nullptr);
      for (engine::RigidBody* part : dummy->GetComponentsInChildren<engine::RigidBody>(true)) part->SetKinematic(false);
      for (engine::Collider* collider : dummy->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(true);
      // Counted once per dummy that still exists: three dummies and one empty entry give three
      // kills.
      if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
    }
  }
  SetMainTexture(Body.Get(), DestroyableTextures);
  if (body) body->SetKinematic(false);
}

// Differs from a plain stop in that the body is left free with a mass of 1 and the hull and tires
// move to the wreck layer. Only a tank is held still again, by FreezTank 2 seconds later.
void JeepCTRL::Enable_Ai_Disable_Jeep() {
  if (engine::RigidBody* body = VehicleBody()) {
    body->SetMass(1);
    body->SetKinematic(false);
  }
  node().layer = kWreckLayer;
  for (const auto& ref : Tires) {
    if (engine::TweenAnimation* tire = ref.Get()) tire->node().layer = kWreckLayer;
  }
  KillDriving();
  ReleaseRiders();
  HideIcon();
  SetEnabled(false);
  if (IsTank) CallLater("FreezTank", kTankFreezeDelay);
}

void JeepCTRL::FreezTank() {
  if (engine::RigidBody* body = VehicleBody()) body->SetKinematic(true);
}

engine::RigidBody* JeepCTRL::VehicleBody() const { return GetComponent<engine::RigidBody>(); }

void JeepCTRL::KillDriving() {
  for (const auto& ref : Tires) {
    if (engine::TweenAnimation* tire = ref.Get()) tire->Kill();
  }
  if (engine::TweenPath* path = pathTween.Get()) path->Kill();
}

// Swaps the dummies for the real riders. Each rider is unparented so that it no longer moves with
// the vehicle, then switched on; the dummies are only hidden. Empty entries are skipped.
void JeepCTRL::ReleaseRiders() {
  for (const auto& ref : Enemes_AI) {
    if (Node* rider = ref.Get()) {
      rider->SetParent(nullptr);
      rider->SetActive(true);
    }
  }
  for (const auto& ref : Enemies_Dummies) {
    if (Node* dummy = ref.Get()) dummy->SetActive(false);
  }
}

void JeepCTRL::HideIcon() {
  if (engine::MinimapItem* icon = MMIcon.Get()) icon->Hide();
}

// Does nothing when the node, its renderer or its material is missing, so callers may pass an
// unset Body.
void JeepCTRL::SetMainTexture(Node* node, const engine::TextureRef& texture) {
  engine::Renderer* renderer = node ? node->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer) return;
  if (engine::MaterialRef material = renderer->material()) material->SetMainTexture(texture);
}
