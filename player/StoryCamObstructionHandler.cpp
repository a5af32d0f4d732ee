#include "player/StoryCamObstructionHandler.h"

#include <algorithm>
#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "levels/ZrPlayerUIController.h"

void StoryCamObstructionHandler::OnEnable() { HandleObstructions(); }

void StoryCamObstructionHandler::HandleObstructions() {
  StopRoutine(pass);
  pass = StartRoutine(SeeThroughPass());
}

void StoryCamObstructionHandler::RestoreMaterials() {
  for (size_t i = 0; i < hiddenRenderers.size() && i < hiddenMetarils.size(); ++i) {
    if (engine::MeshRenderer* r = hiddenRenderers[i].Get()) r->SetMaterial(hiddenMetarils[i]);
  }
  hiddenRenderers.clear();
  hiddenMetarils.clear();
}

engine::Routine StoryCamObstructionHandler::SeeThroughPass() {
  RestoreMaterials();
  engine::Camera* cam = storyCamera.Get();
  engine::Node* target = targetTransform.Get();
  if (cam && target) {
    const engine::Vec3 from = cam->transform().position();
    const engine::Vec3 to = target->transform.position();
    std::array<engine::RayHit, kMaxObstructions> hits;
    int count = engine::Physics::SphereSweepAll(from, kSweepRadius, to - from, hits,
                                                engine::Vec3::Distance(from, to), obstructionLayers);
    for (int i = 0; i < count; ++i) {
      auto* r = hits[static_cast<size_t>(i)].collider->node().GetComponent<engine::MeshRenderer>();
      if (!r || !r->enabled()) continue;
      // A renderer with two colliders is met twice; remembering it twice would restore it to the
      // see-through material.
      if (std::find(hiddenRenderers.begin(), hiddenRenderers.end(), r) != hiddenRenderers.end()) continue;
      hiddenMetarils.push_back(r->material());
      hiddenRenderers.emplace_back(r);
      r->SetMaterial(semiMaterial);
    }
  }
  co_await engine::Seconds(hideDuration);
  // The strike's view is over: the player side gives back the controls and the gameplay camera.
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) side->node().CallMethod("ResetAfterAirStrike");

  RestoreMaterials();
}
