#pragma once
// What the first-person autoplayer's eye and crosshair meet, as a person sees it on the screen: the
// hunt and survival read the same rays.
#include <cstdint>

#include "engine/Node.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"

namespace autoplay {

/// Metres a person picks a target out at.
inline constexpr float kSightRange = 200;

/// What stops a shot: everything but the player's own colliders and the helpers shots pass through.
inline uint32_t ShotMask() {
  return engine::LayerMask::All & ~(engine::LayerMask::Bit(engine::KitWeapon::kPlayerLayer) |
                                    engine::LayerMask::Bit(engine::KitWeapon::kIgnoreShotsLayer));
}

/// `struck` is `target` or one of its parts.
inline bool Owns(const engine::Node& target, const engine::Node* struck) {
  return struck && (struck == &target || struck->IsChildOf(target));
}

/// What the crosshair's ray (the view's centre, as a shot leaves) meets first; nullptr for nothing.
inline const engine::Node* UnderCrosshair(const engine::Camera& camera) {
  engine::RayHit hit;
  const engine::Transform& view = camera.node().transform;
  if (!engine::Physics::Ray(view.position(), view.forward(), hit, kSightRange, ShotMask())) return nullptr;
  return hit.collider ? &hit.collider->node() : nullptr;
}

}  // namespace autoplay
