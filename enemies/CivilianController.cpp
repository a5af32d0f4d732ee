/*
 * Carries a civilian through standing, fleeing and dying. The start collects the parts that the
 * later steps use and registers the civilian with the level; an alert sends the agent to the
 * escape point, and damage runs down the health until Die() hands the body over to physics. The
 * killed flag closes both paths after death.
 */
#include "enemies/CivilianController.h"

#include "core/MConstants.h"
#include "engine/Math.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"

using engine::Vec3;

void CivilianController::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnAlert", &CivilianController::OnAlert);
  m.Add("RemoveBosdy", &CivilianController::RemoveBosdy);
  m.Add("DisableRagdoll", &CivilianController::DisableRagdoll);
}

void CivilianController::OnFirstFrame() {
  navigationAgent = GetComponent<engine::NavAgent>();
  animator = GetComponent<engine::Animator>();
  ragdollRigidbodies.clear();
  for (engine::RigidBody* body : node().GetComponentsInChildren<engine::RigidBody>(true)) {
    // The root's own body is left out, so only the child bodies are switched and pushed as the
    // ragdoll.
    if (&body->node() != &node()) ragdollRigidbodies.emplace_back(body);
  }
  currentHealth = maxHealth;
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("isIdle", true);
    a->SetBool("isRunning", false);
  }
  if (LevelsManager* level = LevelsManager::instance.Get()) level->AdCivilian(this);
}

void CivilianController::HideExtras() {
  if (engine::Node* extra = ExtraObject.Get()) extra->SetActive(false);
  if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
}

void CivilianController::OnAlert() {
  engine::NavAgent* agent = navigationAgent.Get();
  const engine::Node* to = escapePoint.Get();
  if (!isCanEsape || killed || !to || !agent) return;
  agent->GoTo(to->transform.position());
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("isIdle", false);
    a->SetBool("isRunning", true);
  }
  HideExtras();
}

void CivilianController::TakeDamage(float pDamage, Vec3 hitPoint, Vec3 /*hitNormal*/, bool /*explosiveForce*/) {
  // The dead stay dead: further pellets and shots neither fail the level again nor push the body on.
  if (killed) return;
  // With 100 health, a hit of 60 leaves 40 and a second leaves -20, which kills; exactly 0 kills
  // too.
  currentHealth -= pDamage;
  if (currentHealth > 0) return;
  Die(hitPoint);
  HideExtras();
}

void CivilianController::Die(Vec3 hitPoint) {
  killed = true;
  engine::Animator* a = animator.Get();
  if (a) {
    a->SetBool("isIdle", false);
    a->SetBool("isRunning", false);
    a->SetTrigger("Die");
  }
  engine::NavAgent* agent = navigationAgent.Get();
  if (agent && agent->isActiveAndEnabled()) agent->SetStopped(true);
  // The animator and agent are switched off before the bodies turn dynamic, so neither keeps
  // driving the pose or position against the physics.
  if (a) a->SetEnabled(false);
  if (agent) agent->SetEnabled(false);
  for (const auto& body : ragdollRigidbodies) {
    if (engine::RigidBody* b = body.Get()) b->SetKinematic(false);
  }
  MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
  // The push needs its own pass after the bodies turn dynamic, since a kinematic body ignores
  // forces.
  for (const auto& body : ragdollRigidbodies) {
    engine::RigidBody* b = body.Get();
    if (!b) continue;
    const Vec3 to = b->node().transform.position() - hitPoint;
    const float distance = to.Magnitude();
    const Vec3 d = distance > 1e-5f ? to / distance : Vec3::Zero();
    // Falls linearly to nothing at 2 m: a body 1 m sideways of the hit gets 0.5, so an impulse of
    // 5 sideways and 2.5 up.
    const float falloff = engine::Mathf::Clamp(1 - 0.5f * distance, 0.0f, 1.0f);
    b->AddForce(Vec3(d.x, d.y + 0.5f, d.z) * (kDeathForce * falloff), engine::ForceMode::Impulse);
  }
  CallLater("RemoveBosdy", kRemoveDelay);
}

void CivilianController::RemoveBosdy() { node().SetActive(false); }

void CivilianController::DisableRagdoll() {
  for (const auto& body : ragdollRigidbodies) {
    if (engine::RigidBody* b = body.Get()) b->SetKinematic(true);
  }
}
