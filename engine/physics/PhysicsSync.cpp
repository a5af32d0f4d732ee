#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace detail;

namespace {

// Per-step damping factor the library wants for "v *= 1 / (1 + drag * dt)".
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = 1.0 / (1.0 + double(drag) * dt);
  return static_cast<float>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}

int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

btTransform PhysicsWorld::Impl::ChildTransform(const BodyEntry& b, const WorldShape& g) const {
  const NodePose t = NodePose::Of(b.node->transform);
  Quat inv = Quat::Inverse(t.rotation);
  return MakeTransform(inv * (g.position - t.position), inv * g.rotation);
}

void PhysicsWorld::Impl::UpdateMass(BodyEntry& b) {
  btRigidBody& r = *b.rigid;
  b.mass = b.rb->mass();
  if (b.kinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    // Zero mass marks a body static in the library; a kinematic one must stay in its moving list.
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    float m = std::max(b.rb->mass(), 1e-4f);
    btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
    if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
    r.setMassProps(m, inertia);
  }
  r.updateInertiaTensor();
}

void PhysicsWorld::Impl::ResyncCollider(ColliderEntry& e) {
  ++stats.posesRead;
  Collider& c = *e.collider;
  const Transform& t = e.node->transform;
  const uint64_t nodeVersion = t.version();
  // Settings not written since the last sync are those it read (a write of the value held is no
  // change either).
  const bool written = e.changed;
  e.changed = false;
  const bool fieldsSame = e.synced && (!written || c.Shape().SameAs(e.fields));
  int layer = ClampLayer(e.node->layer);
  bool same = fieldsSame && layer == e.layer && (!written || c.isTrigger() == e.trigger);
  bool bodyStill = e.child < 0 || (inPass && e.bodyVersion != 0 && e.bodyVersion == e.body->poseVersion);
  if (same && e.child >= 0 && e.bodyVersion != 0 && !e.fields.upright && inPass && e.body->posePass == syncPass) {
    // On its body's node or just under it: while its local values and the body's scale hold, so
    // does its place in the compound, and a moved body only moves its world shape along (an
    // upright capsule keeps its world rotation, so it takes the long way).
    const BodyEntry& b = *e.body;
    bool onBody = e.node == b.node;
    if ((onBody || e.node->parent() == b.node) && Same(b.pose.scale, e.bodyScale) && (onBody || SameLocal(t, e.local))) {
      if (e.bodyVersion != b.poseVersion) {
        e.pose = NodePose::Of(t);
        e.PlaceLater();
        e.bodyVersion = b.poseVersion;
      }
      e.nodeVersion = nodeVersion;
      return;
    }
  }
  const NodePose pose = NodePose::Of(t);
  if (same && bodyStill && pose.SameAs(e.pose)) {
    e.nodeVersion = nodeVersion;
    return;
  }
  ++stats.synced;
  (void)e.Geometry();  // the shape as it was placed, which the changes below are told from
  e.synced = true;
  e.pose = pose;
  e.nodeVersion = nodeVersion;
  e.local = {t.localPosition(), t.localRotation(), t.localScale()};
  if (!fieldsSame) e.fields = c.Shape();
  WorldShape g = ComputeWorldShape(e.fields, pose);
  ApplyChanges(e, g, layer);
  if (e.child >= 0 && inPass && e.body->posePass == syncPass) {
    e.bodyVersion = e.body->poseVersion;
    e.bodyScale = e.body->pose.scale;
  } else {
    e.bodyVersion = 0;
  }
}

bool PhysicsWorld::Impl::SameLocal(const Transform& t, const NodePose& local) {
  return Same(t.localPosition(), local.position) && Same(t.localRotation(), local.rotation) &&
         Same(t.localScale(), local.scale);
}

void PhysicsWorld::Impl::ApplyChanges(ColliderEntry& e, const WorldShape& g, int layer) {
  Collider& c = *e.collider;
  const WorldShape& before = e.Geometry();
  bool formChanged = !g.SameForm(before);
  bool poseChanged = !g.SamePose(before);
  if (c.isTrigger() != e.trigger || (formChanged && g.kind != before.kind) || g.convex != before.convex) {
    Detach(e);
    e.trigger = c.isTrigger();
    e.layer = layer;
    e.SetGeometry(g);
    Attach(e);
    return;
  }
  e.SetGeometry(g);
  if (formChanged) RebuildShape(e);
  if (layer != e.layer) {
    e.layer = layer;
    UpdateMasks(*e.object);
    world.refreshBroadphaseProxy(e.object->object);
  }
  if (e.child < 0) {
    if (poseChanged) {
      e.object->object->setWorldTransform(MakeTransform(g.position, g.rotation));
      world.updateSingleAabb(e.object->object);
    }
  } else if (!formChanged) {
    // Its place in the compound: it may have moved with its body, or the body without it.
    btTransform local = ChildTransform(*e.body, g);
    const btTransform& now = e.body->compound->getChildTransform(e.child);
    if ((local.getOrigin() - now.getOrigin()).length2() > 1e-12f ||
        std::fabs(local.getRotation().dot(now.getRotation())) < 1.0f - 1e-7f) {
      e.body->compound->updateChildTransform(e.child, local, true);
      BoxChanged(*e.body);
    }
  }
}

void PhysicsWorld::Impl::ApplyMode(BodyEntry& b) {
  btRigidBody& r = *b.rigid;
  if (b.inWorld) world.removeRigidBody(&r);
  b.kinematic = b.rb->isKinematic();
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  if (b.kinematic) {
    r.setActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0);
  }
  UpdateMass(b);
  const Transform& t = b.rb->transform();
  btTransform pose = MakeTransform(t.position(), t.rotation());
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  b.kinematicMoved = true;
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
  b.writtenVersion = t.version();
  if (b.kinematic) {
    // Only a collision object to the library: its walks over moving bodies (gravity, damping,
    // integration, sleeping, clearing forces) do nothing for a kinematic body that never sleeps,
    // and with thousands of them (a crowd's ragdolls) the walks cost more than the step's real work.
    // Our own walks save its state for the solver (see StepWorld::saveKinematicState).
    world.addCollisionObject(&r, -1, -1);
    StepIslands::Settle(r);
  } else {
    world.addRigidBody(&r, -1, -1);
  }
  b.inWorld = true;
}

void PhysicsWorld::Impl::ApplyPending(BodyEntry& b) {
  RigidBody& rb = *b.rb;
  RigidBody::Pending p = rb.pending_;
  rb.pending_ = {};
  if (b.kinematic) return;  // forces on a kinematic body do nothing
  btRigidBody& r = *b.rigid;
  float invMass = r.getInvMass();
  float mass = invMass > 0 ? 1.0f / invMass : 0.0f;
  btVector3 v = p.velocity ? ToBt(*p.velocity) : r.getLinearVelocity();
  v += (ToBt(p.impulse) * invMass + ToBt(p.velocityChange)) * r.getLinearFactor();
  r.setLinearVelocity(v);
  r.applyCentralForce(ToBt(p.force + p.acceleration * mass));
  const btMatrix3x3& invInertia = r.getInvInertiaTensorWorld();
  btVector3 w = p.angularVelocity ? ToBt(*p.angularVelocity) : r.getAngularVelocity();
  w += (invInertia * ToBt(p.angularImpulse) + ToBt(p.angularVelocityChange)) * r.getAngularFactor();
  r.setAngularVelocity(w);
  btVector3 torque = ToBt(p.torque);
  if (p.angularAcceleration.SqrMagnitude() > 0 && invInertia.determinant() != 0) {
    torque += invInertia.inverse() * ToBt(p.angularAcceleration);
  }
  r.applyTorque(torque);
  r.activate(true);
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b, float dt, bool step) {
  RigidBody& rb = *b.rb;
  btRigidBody& r = *b.rigid;
  // Everything written is read below, but drag and forces only by a step's sync.
  if (step) b.changed = false;
  if (rb.isKinematic() != b.kinematic) ApplyMode(b);
  if (!b.kinematic && rb.mass() != b.mass) UpdateMass(b);
  if (rb.constraints() != b.constraints) {
    b.constraints = rb.constraints();
    auto free = [&](uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    r.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
    r.setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
  }
  b.useGravity = rb.useGravity();
  b.gravityCount = gravityCount;
  Vec3 g = b.useGravity ? gravity : Vec3::Zero();
  if (!(g == b.appliedGravity)) {
    b.appliedGravity = g;
    r.setGravity(ToBt(g));
    if (!b.kinematic) r.activate(true);
  }
  if (step && (rb.drag() != b.drag || rb.angularDrag() != b.angularDrag || dt != b.appliedStep)) {
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    b.appliedStep = dt;
    r.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
  }
  if (b.kinematic && !b.shaped) {
    // With every collider off nothing of it can touch or be hit: its pose is brought in once a
    // collider joins it (a helmet or a gun model riding along until it drops).
    b.poseStale = true;
    if (step && rb.pending_.any) ApplyPending(b);
    return;
  }
  const NodePose now = NodePose::Of(b.node->transform);
  Vec3 p = now.position;
  Quat q = now.rotation;
  if (b.kinematic) {
    // The library turns the change of pose over the step into the body's velocity (none when the
    // pose it holds is left as it was).
    const bool reappears = b.poseStale;
    if (reappears) {
      // Back with a collider after riding along unseen: it appears where it is, without the jump
      // from its last written pose turning into a velocity.
      b.poseStale = false;
      r.setInterpolationWorldTransform(MakeTransform(p, q));
    }
    if (reappears || !Same(p, b.writtenPosition) || !Same(q, b.writtenRotation)) {
      r.setWorldTransform(MakeTransform(p, q));
      b.kinematicMoved = true;
      world.updateSingleAabb(&r);
      b.writtenPosition = p;
      b.writtenRotation = q;
      b.writtenVersion = b.node->transform.version();
      b.aabbDirty = false;
      ++stats.synced;
    }
  } else if (!Same(p, b.writtenPosition) || !Same(q, b.writtenRotation)) {
    // Compared exactly: the last step's pose was read back from the node, so any difference is a
    // write by the game, and the smallest turn or step must reach the body rather than be
    // overwritten by the next write-back.
    btTransform pose = MakeTransform(p, q);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    b.kinematicMoved = true;
    r.activate(true);
    world.updateSingleAabb(&r);
    b.writtenPosition = p;
    b.writtenRotation = q;
    b.writtenVersion = b.node->transform.version();
    b.aabbDirty = false;
    ++stats.synced;
  }
  if (b.aabbDirty) {
    b.aabbDirty = false;
    if (b.inWorld) world.updateSingleAabb(&r);
  }
  if (step && rb.pending_.any) ApplyPending(b);
}

void PhysicsWorld::Impl::ApplyRefresh() {
  if (refreshAll) {
    refreshAll = false;
    refresh.clear();
    for (auto& o : objects) {
      UpdateMasks(*o);
      world.refreshBroadphaseProxy(o->object);
    }
    for (auto& b : bodies) {
      UpdateMasks(b->object);
      world.refreshBroadphaseProxy(b->rigid.get());
    }
    return;
  }
  auto list = std::move(refresh);
  refresh.clear();
  for (auto& r : list) {
    if (Collider* c = r.Get(); c && c->link_.entry) world.refreshBroadphaseProxy(c->link_.entry->object->object);
  }
}

void PhysicsWorld::Impl::SyncFresh() {
  if (fresh.empty()) return;
  auto list = std::move(fresh);
  fresh.clear();
  for (auto& r : list) {
    if (Collider* c = r.Get(); c && c->link_.entry) SyncCollider(*c->link_.entry);
  }
}

void PhysicsWorld::Impl::SyncAll(float dt, bool step) {
  colliders.Compact();
  bodies.Compact();
  objects.Compact();
  fresh.clear();
  ApplyRefresh();
  // Bodies' poses first, once each: their colliders (most sit on the body's node or just under it)
  // compose theirs from them, and a body that has not moved leaves its compound children alone. A
  // pose is read only when its node's change count moved since it was last taken. The bodies that
  // are not settled are noted for after the colliders.
  ++syncPass;
  ++stats.passes;
  due.clear();
  for (const auto& entry : bodies) {
    BodyEntry& b = *entry;
    // A kinematic body without a collider is brought in only once one joins it (see SyncBody).
    if (!b.kinematic || b.shaped) {
      const uint64_t nodeVersion = b.node->transform.version();
      b.nodeLayer = static_cast<uint8_t>(ClampLayer(b.node->layer));
      if (nodeVersion != b.nodeVersion) {
        ++stats.posesRead;
        NodePose pose = NodePose::Of(b.node->transform);
        if (b.poseVersion == 0 || !pose.SameAs(b.pose)) ++b.poseVersion;
        b.pose = pose;
        b.nodeVersion = nodeVersion;
      }
      b.posePass = syncPass;
    }
    if (!Settled(b, dt, step)) Due(b);
  }
  inPass = true;
  // Neither visit adds or removes records, so the lists stay as they are during the walk. A still
  // collider costs a few comparisons (see Unchanged); one whose sync changes its body's compound or
  // box puts the body on the list.
  for (const auto& e : colliders) SyncCollider(*e);
  // In registration order, as a walk over every body would take them.
  std::sort(due.begin(), due.end(), [](const BodyEntry* x, const BodyEntry* y) { return x->serial < y->serial; });
  for (size_t i = 0; i < due.size(); ++i) {
    if (!Settled(*due[i], dt, step)) SyncBody(*due[i], dt, step);
  }
  inPass = false;
}

void PhysicsWorld::Impl::WriteBack() {
  std::vector<std::pair<int, BodyEntry*>> moved;
  for (auto& b : bodies) {
    if (!b->kinematic && b->rigid->isActive()) moved.emplace_back(Depth(b->rb->node()), b.get());
  }
  // Parents first, so a child's world pose is written after the parent it hangs from has moved.
  std::stable_sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : moved) {
    const btTransform& pose = b->rigid->getWorldTransform();
    Transform& t = b->rb->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).Normalized());
  }
  for (auto& [depth, b] : moved) {
    // The body and its compound children moved together: their places in the compound still hold,
    // so the body's pose is taken as seen without counting as a move for them.
    b->pose = NodePose::Of(b->node->transform);
    b->nodeVersion = b->node->transform.version();
    b->writtenPosition = b->pose.position;
    b->writtenRotation = b->pose.rotation;
    b->writtenVersion = b->nodeVersion;
    for (ColliderEntry* e : b->object.colliders) {
      if (e->synced) {
        e->pose = NodePose::Of(e->node->transform);
        e->nodeVersion = e->node->transform.version();
        e->PlaceLater();
      } else {
        e->SetGeometry(ComputeWorldShape(*e->collider));
      }
    }
    for (ColliderEntry* e : b->followers) SyncCollider(*e);
  }
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(static_cast<float>(impl_->engine.clock().fixedDeltaTime), false); }

}  // namespace engine
