/*
 * Hide swaps materials along a swept sphere and appends each renderer with its own material to the
 * caller's lists; Restore walks both by index to undo it. The caller must keep the lists paired
 * and pass the same ones to both. Repeated Hide calls add newly met renderers but do not give back
 * those no longer in the way.
 */
#include "player/SeeThrough.h"

#include <algorithm>
#include <array>

#include "engine/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/MeshRenderer.h"

void SeeThrough::Restore(std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                         std::vector<engine::MaterialRef>& materials) {
  for (size_t i = 0; i < renderers.size() && i < materials.size(); ++i) {
    // A renderer that is gone is skipped without shifting the pairing of the rest.
    if (engine::MeshRenderer* r = renderers[i].Get()) r->SetMaterial(materials[i]);
  }
  renderers.clear();
  materials.clear();
}

void SeeThrough::Hide(engine::Vec3 from, engine::Vec3 to, uint32_t layers, const engine::MaterialRef& semiMaterial,
                      std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                      std::vector<engine::MaterialRef>& materials) {
  std::array<engine::RayHit, kMaxObstructions> hits;
  // The array caps the hits of one sweep, and hits skipped below count toward that cap.
  const int count = engine::Physics::SphereSweepAll(from, kSweepRadius, to - from, hits, engine::Vec3::Distance(from, to), layers);
  for (int i = 0; i < count; ++i) {
    auto* r = hits[static_cast<size_t>(i)].collider->node().GetComponent<engine::MeshRenderer>();
    if (!r || !r->enabled()) continue;
    // A renderer with two colliders is met twice; remembering it twice would restore it to the
    // see-through material.
    if (std::find(renderers.begin(), renderers.end(), r) != renderers.end()) continue;
    // The material must be read before the swap below, or the see-through one would be remembered.
    materials.push_back(r->material());
    renderers.emplace_back(r);
    r->SetMaterial(semiMaterial);
  }
}
