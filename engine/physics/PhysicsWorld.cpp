/*
 * Registers colliders and rigid bodies with the library's world and keeps the settings that decide
 * which of them may touch. Adding links a record with its component before attaching or syncing
 * it; removing cuts that link, and a leaving body hands its colliders to whatever body they
 * resolve to next. Setters only store their value and leave a mark, so the library's pairs and
 * bodies catch up in the next SyncAll.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace detail;

PhysicsWorld::Impl::Impl(Engine& e, PhysicsWorld& s) : engine(e), self(s) {
  filter.impl = this;
  world.bodies = &bodies;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(ToBt(gravity));
  // Every layer meets every layer until SetLayerCollision clears bits.
  matrix.fill(0xFFFFFFFFu);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (auto& e : w.colliders) e->collider->link_.Reset();
  for (auto& b : w.bodies) b->rb->link_.Reset();
  for (auto& o : w.objects) w.world.removeCollisionObject(o->object);
  // The record lists are declared after the world in Impl and so die before it; a body left in
  // would be a dangling pointer when the world is torn down.
  for (auto& b : w.bodies) {
    if (b->inWorld) w.world.removeRigidBody(b->rigid.get());
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().System<PhysicsWorld>(); }

void PhysicsWorld::SceneUnloading(Scene&) {
  impl_->suppressEvents = true;
  impl_->departed.clear();
}
void PhysicsWorld::SceneLoaded(Scene&) { impl_->suppressEvents = false; }

void PhysicsWorld::NodeActivationChanged(Node& node) {
  if (!impl_->bodies.empty()) impl_->RehomeTree(node);
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.link_.entry) return;
  Impl& w = *impl_;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->node = &c.node();
  e->serial = ++w.serial;
  e->idKey = IdKey(c);
  e->layer = ClampLayer(c.node().layer);
  e->trigger = c.isTrigger();
  e->mover = dynamic_cast<CapsuleMover*>(&c) != nullptr;
  e->SetGeometry(ComputeWorldShape(c));
  e->body = w.ResolveBody(c);
  c.link_.world = this;
  c.link_.entry = e.get();
  ColliderEntry& ref = w.colliders.Add(std::move(e));
  w.Attach(ref);
  w.fresh.emplace_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool announce) {
  ColliderEntry* e = c.link_.entry;
  if (!e) return;
  Impl& w = *impl_;
  w.Detach(*e);
  c.link_.Reset();
  // Holds the record past its removal from the list, since EndPairsOf still reads it.
  std::unique_ptr<ColliderEntry> owned = w.colliders.Take(*e);
  w.EndPairsOf(*e, announce);
}

void PhysicsWorld::AddBody(RigidBody& rb) {
  if (rb.link_.entry) return;
  Impl& w = *impl_;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->node = &rb.node();
  b->serial = ++w.serial;
  // Mass and inertia here are placeholders that UpdateMass replaces through ApplyMode.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->empty, btVector3(0.1f, 0.1f, 0.1f));
  b->rigid = std::make_unique<btRigidBody>(info);
  // Otherwise joining the world would overwrite the body's gravity with the world's, even with
  // useGravity off.
  b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->object.object = b->rigid.get();
  b->object.isBody = true;
  b->object.body = b.get();
  b->object.hasShape = b->shaped = false;
  b->rigid->setUserPointer(&b->object);
  rb.link_.world = this;
  rb.link_.entry = b.get();
  // Forces queued before registration are dropped.
  rb.pending_ = {};
  BodyEntry& ref = w.bodies.Add(std::move(b));
  w.ApplyMode(ref);
  // Not a step's sync, so drag and pending forces wait for the next step.
  w.SyncBody(ref, static_cast<float>(w.engine.clock().fixedDeltaTime), false);
  w.RehomeTree(rb.node());
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  BodyEntry* b = rb.link_.entry;
  if (!b) return;
  Impl& w = *impl_;
  rb.link_.Reset();
  // A copy, because detaching changes the body's own lists.
  std::vector<ColliderEntry*> moving = b->object.colliders;
  moving.insert(moving.end(), b->followers.begin(), b->followers.end());
  for (ColliderEntry* e : moving) w.Detach(*e);
  for (ColliderEntry* e : moving) {
    e->body = w.ResolveBody(*e->collider);
    w.Attach(*e);
  }
  if (b->inWorld) w.world.removeRigidBody(b->rigid.get());
  // The record goes last: colliders point to it until they are resolved anew above.
  w.bodies.Take(*b);
}
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Layer collision between ", a, " and ", b, " ignored: layers are 0 to 31");
    return;
  }
  auto& m = impl_->matrix;
  // Both rows are written because PairAllowed reads only one: switching off 3 and 5 clears bit 5
  // of row 3 and bit 3 of row 5.
  auto set = [&](int row, int col) {
    if (collide) m[static_cast<size_t>(row)] |= LayerMask::Bit(col);
    else m[static_cast<size_t>(row)] &= ~LayerMask::Bit(col);
  };
  set(a, b);
  set(b, a);
  impl_->refreshAll = true;
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->matrix[static_cast<size_t>(a)] & LayerMask::Bit(b)) != 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  PairKey key = OrderedKey(IdKey(a), IdKey(b));
  Impl& w = *impl_;
  if (ignore) {
    w.ignored.insert(key);
    w.MarkIgnored(key);
  } else if (w.ignored.erase(key) != 0) {
    // Marks are shared by slots 4096 apart (5 and 4101 both use mark 5), so one pair's marks can't
    // simply be cleared; they are rebuilt from the pairs left.
    w.ignoredMarks.reset();
    for (const PairKey& k : w.ignored) w.MarkIgnored(k);
  }
  // The broadphase asks the filter only about new overlaps, so pairs already overlapping need this
  // refresh to be judged again.
  impl_->refresh.emplace_back(const_cast<Collider*>(&a));
  impl_->refresh.emplace_back(const_cast<Collider*>(&b));
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(OrderedKey(IdKey(a), IdKey(b))) != 0;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->gravity = g;
  // The new count makes Settled fail for each body, so the next sync visits even sleeping ones.
  ++impl_->gravityCount;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::pairCount() const { return impl_->pairs.size(); }
PhysicsWorld::SyncStats PhysicsWorld::syncStats() const { return impl_->stats; }
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

}  // namespace engine
