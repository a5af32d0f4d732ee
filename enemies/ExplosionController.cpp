/*
 * Explode first detaches the effect and the loose parts, so hiding the intact parts at the end
 * cannot take them along.
 */
#include "enemies/ExplosionController.h"

#include "engine/physics/RigidBody.h"

void ExplosionController::Explode() {
  if (engine::Node* effect = particle.Get()) {
    effect->SetParent(nullptr);
    effect->SetActive(true);
  }
  const engine::Vec3 centre = transform().position();
  for (const auto& ref : partsToExplode) {
    engine::Node* part = ref.Get();
    if (!part) continue;
    part->SetParent(nullptr);
    // A part without a rigid body is still cut loose, but it gets no push.
    if (engine::RigidBody* body = part->GetComponent<engine::RigidBody>()) {
      body->AddExplosionForce(kPartImpulse, centre, kBlastRadius, kBlastLift, engine::ForceMode::Impulse);
    }
  }
  for (const auto& ref : partsToDeactive) {
    if (engine::Node* part = ref.Get()) part->SetActive(false);
  }
}
