/*
 * Collects what callers ask of a body between physics steps, and joins the body to its scene's
 * physics world while it is enabled. Forces and velocities gather in pending_, in world axes, and
 * Changed() flags the body's record. Poses go through the node's transform, while sleeping and
 * waking act on the Bullet body directly. Without a record, velocities read as their pending value
 * or zero, and sleep, wake and explosion calls do nothing.
 */
#include "engine/physics/RigidBody.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;

RigidBody::~RigidBody() {
  if (link_.world) link_.world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (Scene* s = node().scene()) s->engine().System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (link_.world) link_.world->RemoveBody(*this);
}

void RigidBody::Changed() {
  if (link_.entry) link_.entry->changed = true;
}

// A pending value wins, so a caller reads back what it just set. Velocity changes queued through
// AddForce are not included until a step applies them.
Vec3 RigidBody::velocity() const {
  if (pending_.velocity) return *pending_.velocity;
  return link_.entry ? FromBt(link_.entry->rigid->getLinearVelocity()) : Vec3{};
}

// Replaces any earlier pending velocity, unlike forces, which add up. It is kept even without a
// record.
void RigidBody::SetVelocity(Vec3 v) {
  pending_.velocity = v;
  pending_.any = true;
  Changed();
}

Vec3 RigidBody::angularVelocity() const {
  if (pending_.angularVelocity) return *pending_.angularVelocity;
  return link_.entry ? FromBt(link_.entry->rigid->getAngularVelocity()) : Vec3{};
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  pending_.angularVelocity = w;
  pending_.any = true;
  Changed();
}

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }
void RigidBody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void RigidBody::MoveRotation(Quat q) { transform().SetRotation(q); }

namespace {
// Adds v to the accumulator of its mode: continuous ones (force, acceleration) act over the step,
// instant ones (impulse, velocity change) at its start.
void Accumulate(ForceMode mode, Vec3 v, Vec3& force, Vec3& impulse, Vec3& acceleration, Vec3& velocityChange) {
  switch (mode) {
    case ForceMode::Force: force += v; break;
    case ForceMode::Impulse: impulse += v; break;
    case ForceMode::Acceleration: acceleration += v; break;
    case ForceMode::VelocityChange: velocityChange += v; break;
  }
}
}  // namespace

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  Accumulate(mode, f, pending_.force, pending_.impulse, pending_.acceleration, pending_.velocityChange);
  pending_.any = true;
  Changed();
}

void RigidBody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform().TransformDirection(f), mode); }

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
  Accumulate(mode, t, pending_.torque, pending_.angularImpulse, pending_.angularAcceleration,
             pending_.angularVelocityChange);
  pending_.any = true;
  Changed();
}

void RigidBody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(transform().TransformDirection(t), mode); }

// For example, a force (0, 2, 0) at a point one metre along x from the origin adds the torque (0,
// 0, 2).
void RigidBody::AddForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
  AddForce(f, mode);
  // The body turns about its centre (its node's origin) by the lever arm of the point.
  AddTorque(Vec3::Cross(point - position(), f), mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (!link_.entry) return;
  const detail::BodyEntry& b = *link_.entry;
  Vec3 body = position();
  Vec3 nearest = body;
  float best = Infinity;
  auto consider = [&](const detail::ColliderEntry* e) {
    Vec3 q = detail::ClosestPoint(detail::ComputeWorldShape(*e->collider), center);
    float d = (q - center).SqrMagnitude();
    if (d < best) {
      best = d;
      nearest = q;
    }
  };
  for (const detail::ColliderEntry* e : b.object.colliders) consider(e);
  // Followers count only when the body's own colliders gave no point. With neither, the body's
  // origin stands in as the nearest point.
  if (best == Infinity) {
    for (const detail::ColliderEntry* e : b.followers) consider(e);
  }
  float distance = (nearest - center).Magnitude();
  float scale = 1.0f;
  if (radius > 0) {
    if (distance > radius) return;
    // With radius 10 and distance 4 the scale is 0.6; at exactly 10 it reaches 0.
    scale = 1.0f - distance / radius;
  }
  Vec3 from = center - Vec3::Up() * upwardsModifier;
  Vec3 dir = (nearest - from).Normalized();
  // When the nearest point coincides with the lowered centre there is no direction, so the body's
  // origin is tried, then straight up.
  if (dir == Vec3::Zero()) dir = (body - from).Normalized();
  if (dir == Vec3::Zero()) dir = Vec3::Up();
  AddForceAtPosition(dir * (force * scale), nearest, mode);
}

bool RigidBody::IsSleeping() const {
  return link_.entry && link_.entry->rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (!link_.entry || link_.entry->kinematic) return;
  btRigidBody& r = *link_.entry->rigid;
  // Velocities are cleared first, so that a later wake does not resume the old motion. Forces
  // waiting in pending_ stay queued.
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  // Passing true forces activation and restarts Bullet's deactivation timer.
  if (link_.entry && !link_.entry->kinematic) link_.entry->rigid->activate(true);
}

}  // namespace engine
