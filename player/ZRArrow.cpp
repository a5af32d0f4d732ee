#include "player/ZRArrow.h"

#include "enemies/ZRDamage.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRDropArrow.h"

void ZRArrow::OnCreate() {
  rb = GetComponent<engine::RigidBody>();
  if (!initialParent) initialParent = node().parent();
}

void ZRArrow::OnEnable() {
  isHitted = false;
  startTime = engine::Time::time();
}

void ZRArrow::OnFixedStep() {
  engine::RigidBody* body = rb.Get();
  if (!body || isHitted) return;
  const engine::Vec3 v = body->velocity();
  if (v.SqrMagnitude() > kFacingSpeedSqr) body->MoveRotation(engine::Quat::LookRotation(v));
}

void ZRArrow::OnContactBegin(const engine::Contact& collision) {
  if (engine::Time::time() - startTime < kArmSeconds || isHitted || !collision.collider) return;
  engine::Node& struck = collision.collider->node();
  if (struck.GetComponent<ZRArrow>() || (collision.node && collision.node->GetComponent<ZRArrow>())) return;

  // It sticks where it struck.
  isHitted = true;
  if (engine::RigidBody* body = rb.Get()) body->SetKinematic(true);
  for (engine::Collider* own : node().GetComponentsInChildren<engine::Collider>(true)) own->SetEnabled(false);
  node().SetParent(collision.node ? collision.node : &struck);

  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  bool effect = true;
  if (auto* zone = struck.GetComponent<ZRDamage>()) {
    // The zone may have outlived its enemy: the arrow then only sticks in it.
    if (ZREnemyMain* enemy = zone->aIController.Get()) {
      enemy->hitByArrow = true;
      enemy->TakeDamage(kDamage, collision.point, false);
    }
  } else {
    effect = engine::Random::Int(0, 1000) > kNoEffectDraw;
  }
  if (effect && side) side->SpawnParticle(collision);
  // The strike it belongs to: the object it is kept under between strikes, or the player side's.
  engine::Node* home = initialParent.Get();
  ZRDropArrow* strike = home ? home->GetComponent<ZRDropArrow>() : nullptr;
  if (!strike && side) strike = side->arrowAttackManager.Get();
  if (strike) {
    strike->OnReset();
  } else {
    engine::Log::Error("ZRArrow '", name(), "': no arrow strike to end");
  }
}
