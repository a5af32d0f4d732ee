/*
 * Ties a collider to the physics world while it is enabled and answers geometric questions about
 * its shape. Enabling registers it with the world of its scene's engine, and link_ is then the way
 * back for removal and for marking changed settings. Bounds, nearest point and inside test rebuild
 * the world shape on each call, so they work without registration.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }

// Corners (0,0,0) and (4,2,2) give centre (2,1,1) and extents (2,1,1).
Bounds Bounds::FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Collider::~Collider() {
  // Normally gone already (OnDisable); a collider half destroyed must not reach game callbacks.
  if (link_.world) link_.world->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) { WriteSetting(isTrigger_, trigger); }
void Collider::SetCenter(Vec3 localMetres) { WriteSetting(center_, localMetres); }

// An unregistered collider has no entry to mark, so the new value just stays in its field.
void Collider::SettingsChanged() {
  if (link_.entry) link_.entry->changed = true;
}

// Climbs from this node to the root and passes over inactive bodies.
RigidBody* Collider::attachedRigidBody() const {
  for (Node* n = &node(); n; n = n->parent()) {
    if (auto* body = n->GetComponent<RigidBody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

Bounds Collider::bounds() const { return detail::BoundsOf(detail::ComputeWorldShape(*this)); }

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
  return detail::ClosestPoint(detail::ComputeWorldShape(*this), worldPoint);
}

bool Collider::ContainsPoint(Vec3 worldPoint) const {
  return detail::Contains(detail::ComputeWorldShape(*this), worldPoint);
}

void Collider::OnEnable() {
  if (Scene* s = node().scene()) s->engine().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (link_.world) link_.world->RemoveCollider(*this);
}

}  // namespace engine
