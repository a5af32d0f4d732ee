/*
 * Turns colliders into Bullet shapes and places each in the world in one of two ways: as a child
 * of its body's compound, or as a collision object of its own. WantsChild makes that choice in
 * Attach, and e.child records it for Detach and RebuildShape, with -1 standing for an object of
 * its own. Bullet holds bare pointers to shapes, so old ones are kept alive until their
 * replacements are set. Rehome moves a collider between bodies by detaching and attaching it
 * again, and RehomeTree does so for a whole subtree.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace detail;

// Leaves e.shape null when a mesh is missing, has no triangles or has a bad index. A collider with
// its own object then gets emptyShape with hasShape off, which makes queries refuse it.
void PhysicsWorld::Impl::BuildShape(ColliderEntry& e) {
  const WorldShape& g = e.Geometry();
  // Released from the user down to what it uses: the scaled shape points to the base, the base to
  // the index array, and that array into the mesh's own storage.
  e.shape.reset();
  e.meshBase.reset();
  e.meshData.reset();
  e.meshKeep.reset();
  switch (g.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 h = Vec3::Max(g.halfExtents, Vec3::One() * 1e-4f);
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin is capped at half the smallest half extent, so that it can't swallow a thin
      // box: a half extent of 0.02 gives 0.01, and one of 1 gives 0.04.
      box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
      e.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: e.shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f)); break;
    case ColliderShape::Kind::Capsule: {
      // Bullet measures a capsule's height between the centres of its caps. Radius 0.5 with a half
      // segment of 1 gives h = 2 and a total length of 3.
      float r = std::max(g.radius, 1e-4f), h = 2.0f * g.halfSegment;
      if (g.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (g.axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      else e.shape = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      std::shared_ptr<const TriangleMesh> mesh = e.collider->Shape().mesh;
      if (!mesh || mesh->triangleCount() == 0) break;
      // Bullet reads vertices by these indices without checking them, so one bad index rejects the
      // whole mesh.
      for (int i : mesh->indices) {
        if (i < 0 || static_cast<size_t>(i) >= mesh->vertices.size()) {
          Log::Error("Mesh collider on ", e.collider->node().Path(), " has a triangle index out of range; ignored");
          return;
        }
      }
      if (g.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale goes into the points themselves. Passing false puts off the bounds update,
        // which is then done once after the last point.
        for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(Vec3::Scale(v, g.scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(0);
        e.shape = std::move(hull);
      } else {
        static_assert(sizeof(Vec3) == 3 * sizeof(float), "the library reads vertices as packed floats");
        // The index array doesn't copy the mesh; Bullet reads its vertices and indices in place.
        // This reference keeps them alive for as long as the shape needs them.
        e.meshKeep = mesh;
        e.meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->triangleCount()), const_cast<int*>(mesh->indices.data()), 3 * int(sizeof(int)),
            static_cast<int>(mesh->vertices.size()), const_cast<float*>(&mesh->vertices[0].x), int(sizeof(Vec3)));
        auto bvh = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true);
        bvh->setMargin(0);
        e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(g.scale));
        // The scaled shape only points to the unscaled one, so the entry has to own both.
        e.meshBase = std::move(bvh);
      }
      break;
    }
  }
  // Overlap queries get from a shape back to its collider through this pointer, so the entry must
  // stay at the same address while the shape is in use.
  if (e.shape) e.shape->setUserPointer(&e);
}

// A body with a box, a trigger sphere and a non-convex mesh gets only the box in its compound; the
// other two become objects that follow it.
bool PhysicsWorld::Impl::WantsChild(const ColliderEntry& e) const {
  return e.body && !e.trigger && !e.mover && (e.Geometry().kind != ColliderShape::Kind::Mesh || e.Geometry().convex);
}

// Expects e.body to be set already, and an entry that is not attached at the moment.
void PhysicsWorld::Impl::Attach(ColliderEntry& e) {
  e.bodyVersion = 0;
  BuildShape(e);
  if (WantsChild(e)) {
    ObjectEntry& bo = e.body->object;
    e.object = &bo;
    e.child = static_cast<int>(bo.colliders.size());
    bo.colliders.push_back(&e);
    RebuildCompound(*e.body);
    return;
  }
  auto o = std::make_unique<ObjectEntry>();
  auto obj = std::make_unique<btCollisionObject>();
  o->hasShape = e.shape != nullptr;
  obj->setCollisionShape(o->hasShape ? e.shape.get() : &emptyShape);
  o->trigger = e.trigger;
  o->mover = e.mover;
  o->body = e.body;
  o->colliders = {&e};
  UpdateMasks(*o);
  int flags = e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (e.body || e.mover) {
    // Follows a body or a mover: always awake so its overlaps are always tested.
    obj->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    obj->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    obj->setActivationState(ISLAND_SLEEPING);
  }
  obj->setWorldTransform(MakeTransform(e.Geometry().position, e.Geometry().rotation));
  obj->setUserPointer(o.get());
  o->object = obj.get();
  o->owned = std::move(obj);
  e.object = o.get();
  e.child = -1;
  if (e.body) e.body->followers.push_back(&e);
  // The object has its shape, flags, pose and user pointer by now, so Bullet never sees it half
  // set up.
  world.addCollisionObject(o->object, -1, -1);
  StepIslands::Settle(*o->object);
  objects.Add(std::move(o));
}

// Does nothing for an entry that isn't attached. Otherwise it needs e.body to still be the body
// the collider was attached under.
void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (!e.object) return;
  if (e.child >= 0) {
    auto& list = e.body->object.colliders;
    // Erasing shifts the later children down, so their stored indices are wrong until
    // RebuildCompound renumbers them: with 0, 1 and 2, removing 1 turns 2 into 1.
    list.erase(list.begin() + e.child);
    e.object = nullptr;
    e.child = -1;
    RebuildCompound(*e.body);
    return;
  }
  ObjectEntry* o = e.object;
  world.removeCollisionObject(o->object);
  if (e.body) std::erase(e.body->followers, &e);
  e.object = nullptr;
  objects.Take(*o);
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
  auto& list = b.object.colliders;
  // The old compound lives until the function returns, since the rigid body points to it until the
  // new shape is set.
  std::unique_ptr<btCompoundShape> old = std::move(b.compound);
  if (list.empty()) {
    b.rigid->setCollisionShape(&b.empty);
    b.object.hasShape = b.shaped = false;
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->child = static_cast<int>(i);
      // Placed from its last world shape and the body's pose now: that still agrees only if the
      // shape was placed against this very pose (a sibling earlier in the current pass).
      if (!inPass || b.posePass != syncPass || list[i]->bodyVersion != b.poseVersion) list[i]->bodyVersion = 0;
      // Children are added in list order, so the index Bullet reports for a child is also the
      // collider's place in the list.
      b.compound->addChildShape(ChildTransform(b, list[i]->Geometry()), list[i]->shape.get());
    }
    b.rigid->setCollisionShape(b.compound.get());
    b.object.hasShape = b.shaped = true;
  }
  UpdateMasks(b.object);
  UpdateMass(b);
  BoxChanged(b);
  // A new proxy drops the cached pairs, whose algorithms still point at the old children.
  if (b.inWorld) world.refreshBroadphaseProxy(b.rigid.get());
}

// Needs an attached entry. It keeps the collider's present place, as child or as separate object,
// and doesn't ask WantsChild again; a change that alters that answer needs Detach and Attach.
void PhysicsWorld::Impl::RebuildShape(ColliderEntry& e) {
  // The library may point at the old shape until the object or compound has the new one.
  auto oldShape = std::move(e.shape);
  auto oldBase = std::move(e.meshBase);
  auto oldData = std::move(e.meshData);
  auto oldKeep = std::move(e.meshKeep);
  BuildShape(e);
  if (e.child >= 0) {
    RebuildCompound(*e.body);
    return;
  }
  ObjectEntry& o = *e.object;
  o.hasShape = e.shape != nullptr;
  o.object->setCollisionShape(o.hasShape ? e.shape.get() : &emptyShape);
  o.object->setWorldTransform(MakeTransform(e.Geometry().position, e.Geometry().rotation));
  world.refreshBroadphaseProxy(o.object);
}

// Walks up from the collider's own node and takes the first rigid body that has an entry, passing
// over those without one. A CapsuleMover never belongs to a body.
BodyEntry* PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
  if (dynamic_cast<const CapsuleMover*>(&c)) return nullptr;
  for (const Node* n = &c.node(); n; n = n->parent()) {
    if (RigidBody* rb = n->GetComponent<RigidBody>(); rb && rb->link_.entry) return rb->link_.entry;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Rehome(ColliderEntry& e, BodyEntry* body) {
  if (body == e.body) return;
  Detach(e);
  // Has to sit between the two calls: Detach uses the old body to find the list to leave, and
  // Attach uses the new one.
  e.body = body;
  Attach(e);
}

// The colliders are listed before any is moved, and those without an entry are skipped. Colliders
// whose body stays the same cost only the lookup.
void PhysicsWorld::Impl::RehomeTree(Node& root) {
  std::vector<Collider*> list;
  root.GetComponentsInChildren(list, false);
  for (Collider* c : list) {
    if (ColliderEntry* e = c->link_.entry) Rehome(*e, ResolveBody(*c));
  }
}

}  // namespace engine
