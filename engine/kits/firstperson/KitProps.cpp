#include "engine/kits/firstperson/KitProps.h"

#include "engine/Engine.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void KitFallingFruit::ApplyDamage(float amount) {
  if (fallen_) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  fallen_ = true;
  if (auto* body = GetComponent<RigidBody>()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
}

void KitBreakable::ApplyDamage(float amount) {
  if (broken_) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  broken_ = true;
  if (const Node* broken = brokenTemplate.Get()) {
    Instantiate(*broken, transform().position(), transform().rotation())->SetActive(true);
  }
  KitDecalPool::ReleaseStuck(node());
  Destroy(&node());
}

}  // namespace engine
