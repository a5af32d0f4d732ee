/*
 * Frees each piece that has a rigid body, draws a force for it, and hands the list to a routine
 * that applies it.
 */
#include "core/mangoPieces.h"

#include "engine/Random.h"
#include "engine/physics/RigidBody.h"

void mangoPieces::OnEnable() {
  std::vector<std::pair<engine::Ref<engine::RigidBody>, engine::Vec3>> pushes;
  for (const auto& piece : pieces) {
    engine::Node* n = piece.Get();
    auto* body = n ? n->GetComponent<engine::RigidBody>() : nullptr;
    if (!body) continue;
    body->SetKinematic(false);
    // The upper bound is left out, so each axis gets -300 to 399, which leans the burst slightly
    // towards positive.
    const float x = static_cast<float>(engine::Random::Int(-300, 400));
    const float y = static_cast<float>(engine::Random::Int(-300, 400));
    const float z = static_cast<float>(engine::Random::Int(-300, 400));
    pushes.emplace_back(body, engine::Vec3{x, y, z});
  }
  if (!pushes.empty()) StartRoutine(Push(std::move(pushes)));
}

engine::Routine mangoPieces::Push(std::vector<std::pair<engine::Ref<engine::RigidBody>, engine::Vec3>> pushes) {
  co_await engine::NextFixedStep();
  for (auto& [body, force] : pushes) {
    // A piece may be destroyed during the wait, so its reference is tested again.
    if (engine::RigidBody* b = body.Get()) b->AddForce(force);
  }
}
