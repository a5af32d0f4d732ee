#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefetch.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace detail {
namespace {

// One kind of record: fixed-size places cut from blocks that are never given back.
struct RecordPool {
  std::mutex lock;
  size_t bytes = 0;
  char* next = nullptr;
  char* end = nullptr;
  std::vector<void*> freed;
};

RecordPool& PoolOf(size_t kind) {
  // Never destroyed: a world torn down late (at exit) still returns its records here.
  static RecordPool* pools = new RecordPool[2];
  return pools[kind];
}

}  // namespace

void* AllocateRecord(size_t bytes, size_t kind) {
  constexpr size_t kPerBlock = 256;
  RecordPool& pool = PoolOf(kind);
  std::lock_guard<std::mutex> hold(pool.lock);
  if (pool.bytes == 0) pool.bytes = (bytes + 63) / 64 * 64;
  if (bytes > pool.bytes) throw std::bad_alloc();  // one size per kind
  if (!pool.freed.empty()) {
    void* p = pool.freed.back();
    pool.freed.pop_back();
    return p;
  }
  if (pool.next == pool.end) {
    pool.next = static_cast<char*>(::operator new(kPerBlock * pool.bytes, std::align_val_t{64}));
    pool.end = pool.next + kPerBlock * pool.bytes;
  }
  void* p = pool.next;
  pool.next += pool.bytes;
  return p;
}

void FreeRecord(void* p, size_t kind) {
  if (!p) return;
  RecordPool& pool = PoolOf(kind);
  std::lock_guard<std::mutex> hold(pool.lock);
  pool.freed.push_back(p);
}

}  // namespace detail

using namespace detail;

namespace {

using PairKey = std::pair<uint64_t, uint64_t>;

uint64_t IdKey(const Object& o) { return (uint64_t(o.id().index) << 32) | o.id().generation; }
PairKey OrderedKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// A solid contact counts as begun once the shapes are this close (metres); it then lasts while the
// library keeps any contact point between them, so resting contacts do not flicker.
constexpr float kContactBegin = 0.001f;
// Rays and sweeps longer than this are cut to the world's extent, metres.
constexpr float kLongQuery = 1e5f;

int ClampLayer(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

// Per-step damping factor the library wants for "v *= 1 / (1 + drag * dt)".
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = 1.0 / (1.0 + double(drag) * dt);
  return static_cast<float>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}

ColliderEntry* ColliderOf(const ObjectEntry* o, int index) {
  if (!o || o->colliders.empty()) return nullptr;
  if (!o->isBody) return o->colliders.front();
  if (index < 0 || index >= static_cast<int>(o->colliders.size())) return o->colliders.size() == 1 ? o->colliders.front() : nullptr;
  return o->colliders[static_cast<size_t>(index)];
}

ObjectEntry* ProxyEntry(const btBroadphaseProxy* p) {
  return EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// A sync pass is bound by memory, not arithmetic: it asks for the records it will read a few places
// ahead, in two stages (the record itself, then what the record points at).
constexpr size_t kAhead = 6;

// A node's layer, transform and parent link sit together after its name and tag.
void PrefetchNode(const Node* n) { PrefetchSpan(&n->layer, 88); }
void PrefetchTargets(const ColliderEntry& e) {
  PrefetchSpan(e.collider, 128);  // its type (for Shape) and its fields
  PrefetchNode(e.node);
}
void PrefetchTargets(const BodyEntry& b) {
  PrefetchSpan(&b.rb->mass, 160);  // its settings and pending forces
}
// The pose walk reads the body's node and the nodes above it up to one whose pose it knows: the ones
// it went through last time are fetched together (a guess gone stale only wastes the fetch).
void PrefetchPoseChain(const BodyEntry& b) {
  PrefetchNode(b.node);
  for (const Transform* t : b.above) {
    if (t) PrefetchSpan(t, 64);  // the local values and the link to the parent
  }
}
// Walks a list of records in order, fetching ahead: the record, then what it points at.
template <typename Entry, typename Fetch, typename Visit>
void WalkAhead(const std::vector<std::unique_ptr<Entry>>& list, Fetch&& fetch, Visit&& visit) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) PrefetchSpan(list[i + 2 * kAhead].get(), Entry::kHotBytes);
    if (i + kAhead < n) fetch(*list[i + kAhead]);
    visit(*list[i]);
  }
}

// The poses of the last few bodies read in a pass. Bodies register parents first (a ragdoll's hips,
// chest, head), so a body's pose usually composes from a recent one a level or two up instead of
// from the root; the arithmetic is the same, so the result is too.
class PoseRing {
 public:
  NodePose PoseOf(const Transform& t, std::span<const Transform*> above) const { return NodePose::Of(t, slots_, above); }
  void Add(const Transform& t, const NodePose& pose) {
    slots_[next_] = {&t, pose};
    next_ = (next_ + 1) % slots_.size();
  }

 private:
  std::array<NodePose::Known, 8> slots_{};
  size_t next_ = 0;
};

// The library's world, with one change: before a step it redoes the boxes of the dynamic bodies
// only (the solver moved them). Everything else (static geometry, kinematic bodies, their triggers,
// capsule movers) has its box redone by our sync when it moves, so the library's own pass over every
// always-awake object only repeated what the sync had left as it was. The dynamic bodies are taken
// in the library's order, so pairs are found in the same order as before.
//
// It also skips the kinematic bodies that stand still. Saving a kinematic body's state turns the pose
// it had at the last save and its pose now into its velocity; once a save has seen the same pose at
// both ends and nothing has written the body since, another save at the same step length would
// compute exactly what the body already holds.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  const std::vector<std::unique_ptr<BodyEntry>>* bodies = nullptr;  // the sync's records of our bodies

  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      if (i + 8 < m_collisionObjects.size()) __builtin_prefetch(m_collisionObjects[i + 8]);
      btCollisionObject* o = m_collisionObjects[i];
      if (m_forceUpdateAllAabbs || (!o->isStaticOrKinematicObject() && o->isActive())) updateSingleAabb(o);
    }
  }

  void saveKinematicState(btScalar timeStep) override {
    if (timeStep == btScalar(0)) return;  // the library's own save does nothing then
    const bool sameStep = timeStep == savedStep_;
    savedStep_ = timeStep;
    // Every rigid body in the world is one of ours, so walking our records visits each kinematic one.
    for (const auto& entry : *bodies) {
      BodyEntry& b = *entry;
      if (!b.inWorld || !b.kinematic) continue;
      b.kinematicSkipped = sameStep && b.kinematicSettled && !b.kinematicMoved;
      if (b.kinematicSkipped) continue;
      btRigidBody& r = *b.rigid;
      if (r.getActivationState() == ISLAND_SLEEPING) {
        b.kinematicSettled = false;
        continue;
      }
      r.saveKinematicState(timeStep);
      b.kinematicSettled = !b.kinematicMoved;
      b.kinematicMoved = false;
    }
  }

  // Our bodies have no motion states (the sync writes their poses back), so the library's pass over
  // every awake body would hand nothing to anyone.
  void synchronizeMotionStates() override {}

 private:
  btScalar savedStep_ = -1;
};

int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      ObjectEntry* a = ProxyEntry(p0);
      ObjectEntry* b = ProxyEntry(p1);
      return a && b && impl->Interact(*a, *b);
    }
  };

  enum class EventKind : uint8_t { Begin, Stay, End, Contact };
  struct Event {
    EventKind kind = EventKind::Begin;
    PairKey key;
    Ref<Collider> a, b;
    bool toA = true, toB = true;
    Vec3 point, normal, impulse;  // normal points toward a, impulse acts on a
    int count = 0;
  };
  struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    bool toA = false, toB = false;  // sides that have had Begin
    uint64_t seen = 0;
  };
  struct Touch {
    ColliderEntry* a;
    ColliderEntry* b;
    bool trigger;
    float minDistance;
    Vec3 point, normal, impulse;
    int count;
  };

  Impl(Engine& e, PhysicsWorld& s) : engine(e), self(s) {
    filter.impl = this;
    world.bodies = &bodies;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
    matrix.fill(0xFFFFFFFFu);
  }

  Engine& engine;
  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
  std::vector<std::unique_ptr<ObjectEntry>> objects;      // colliders' own objects, creation order
  std::vector<std::unique_ptr<BodyEntry>> bodies;         // registration order
  uint64_t serial = 0;
  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> matrix{};
  std::set<PairKey> ignored;  // by collider object ids
  bool refreshAll = false;
  uint64_t syncPass = 0;      // counts SyncAll passes; bodies' poses read in the current one are valid
  bool inPass = false;        // inside SyncAll, after the bodies' poses were read
  uint64_t syncedObjects = 0; // colliders and bodies a sync found changed and brought into the world
  std::vector<Ref<Collider>> refresh;
  // Registered since the last sync: their fields are often set right after they were added, so
  // queries and moves bring them up to date first.
  std::vector<Ref<Collider>> fresh;
  std::map<PairKey, PairState> pairs;  // by registration serials
  // Pairs ended by a collider leaving the world (disabled, switched off, destroyed): their ends are
  // told after the next step, never inside the call that took the collider away.
  std::vector<Event> departed;
  uint64_t stepIndex = 0;
  bool suppressEvents = false;  // a scene is being torn down

  // ---- filtering ------------------------------------------------------------------------------
  bool Ignored(const ColliderEntry& a, const ColliderEntry& b) const {
    return !ignored.empty() && ignored.count(OrderedKey(IdKey(*a.collider), IdKey(*b.collider))) != 0;
  }
  bool PairAllowed(const ColliderEntry& a, const ColliderEntry& b) const {
    if (a.body && a.body == b.body) return false;
    if ((matrix[static_cast<size_t>(a.layer)] & LayerMask::Bit(b.layer)) == 0) return false;
    return !Ignored(a, b);
  }
  // Whether two library objects may touch at all (the broadphase asks once per new overlap).
  bool Interact(const ObjectEntry& a, const ObjectEntry& b) const {
    if (!a.hasShape || !b.hasShape) return false;
    if (a.body && a.body == b.body) return false;
    bool aMoving = a.body || a.mover, bMoving = b.body || b.mover;
    bool aDynamic = a.isBody && !a.body->kinematic, bDynamic = b.isBody && !b.body->kinematic;
    if (a.trigger || b.trigger) {
      if (!aMoving && !bMoving) return false;
    } else if (!aDynamic && !bDynamic) {
      return false;
    }
    if ((a.collideMask & b.layerBits) == 0 || (b.collideMask & a.layerBits) == 0) return false;
    if (a.colliders.size() == 1 && b.colliders.size() == 1 && Ignored(*a.colliders[0], *b.colliders[0])) return false;
    return true;
  }
  void UpdateMasks(ObjectEntry& o) {
    o.layerBits = 0;
    o.collideMask = 0;
    for (ColliderEntry* e : o.colliders) {
      o.layerBits |= LayerMask::Bit(e->layer);
      o.collideMask |= matrix[static_cast<size_t>(e->layer)];
    }
  }

  // ---- shapes and objects ---------------------------------------------------------------------
  void BuildShape(ColliderEntry& e) {
    const WorldShape& g = e.geometry;
    e.shape.reset();
    e.meshBase.reset();
    e.meshData.reset();
    e.meshKeep.reset();
    switch (g.kind) {
      case ColliderShape::Kind::Box: {
        Vec3 h = Vec3::Max(g.halfExtents, Vec3::One() * 1e-4f);
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
        e.shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere: e.shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f)); break;
      case ColliderShape::Kind::Capsule: {
        float r = std::max(g.radius, 1e-4f), h = 2.0f * g.halfSegment;
        if (g.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (g.axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, h);
        else e.shape = std::make_unique<btCapsuleShape>(r, h);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        std::shared_ptr<const TriangleMesh> mesh = e.collider->Shape().mesh;
        if (!mesh || mesh->triangleCount() == 0) break;
        for (int i : mesh->indices) {
          if (i < 0 || static_cast<size_t>(i) >= mesh->vertices.size()) {
            Log::Error("Mesh collider on ", e.collider->node().Path(), " has a triangle index out of range; ignored");
            return;
          }
        }
        if (g.convex) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(Vec3::Scale(v, g.scale)), false);
          hull->recalcLocalAabb();
          hull->setMargin(0);
          e.shape = std::move(hull);
        } else {
          static_assert(sizeof(Vec3) == 3 * sizeof(float), "the library reads vertices as packed floats");
          e.meshKeep = mesh;
          e.meshData = std::make_unique<btTriangleIndexVertexArray>(
              static_cast<int>(mesh->triangleCount()), const_cast<int*>(mesh->indices.data()), 3 * int(sizeof(int)),
              static_cast<int>(mesh->vertices.size()), const_cast<float*>(&mesh->vertices[0].x), int(sizeof(Vec3)));
          auto bvh = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true);
          bvh->setMargin(0);
          e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(g.scale));
          e.meshBase = std::move(bvh);
        }
        break;
      }
    }
    if (e.shape) e.shape->setUserPointer(&e);
  }

  bool WantsChild(const ColliderEntry& e) const {
    return e.body && !e.trigger && !e.mover && (e.geometry.kind != ColliderShape::Kind::Mesh || e.geometry.convex);
  }

  void Attach(ColliderEntry& e) {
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
    obj->setWorldTransform(MakeTransform(e.geometry.position, e.geometry.rotation));
    obj->setUserPointer(o.get());
    o->object = obj.get();
    o->owned = std::move(obj);
    e.object = o.get();
    e.child = -1;
    if (e.body) e.body->followers.push_back(&e);
    world.addCollisionObject(o->object, -1, -1);
    objects.push_back(std::move(o));
  }

  void Detach(ColliderEntry& e) {
    if (!e.object) return;
    if (e.child >= 0) {
      auto& list = e.body->object.colliders;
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
    std::erase_if(objects, [o](const auto& p) { return p.get() == o; });
  }

  // The body's node pose: as read at the start of the current sync, or read now outside one.
  NodePose BodyPose(const BodyEntry& b) const {
    return inPass && b.posePass == syncPass ? b.pose : NodePose::Of(b.node->transform);
  }

  // The collider's node pose; on its body's node or a direct child of it, from the body's pose.
  NodePose PoseOf(const ColliderEntry& e) const {
    const Transform& t = e.node->transform;
    if (inPass && e.body && e.body->posePass == syncPass) {
      if (e.node == e.body->node) return e.body->pose;
      if (e.node->parent() == e.body->node) return e.body->pose.Child(t);
    }
    return NodePose::Of(t);
  }

  btTransform ChildTransform(const BodyEntry& b, const WorldShape& g) const {
    const NodePose t = BodyPose(b);
    Quat inv = Quat::Inverse(t.rotation);
    return MakeTransform(inv * (g.position - t.position), inv * g.rotation);
  }

  void UpdateMass(BodyEntry& b) {
    btRigidBody& r = *b.rigid;
    b.mass = b.rb->mass;
    if (b.kinematic) {
      r.setMassProps(0, btVector3(0, 0, 0));
      // Zero mass marks a body static in the library; a kinematic one must stay in its moving list.
      r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      float m = std::max(b.rb->mass, 1e-4f);
      btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
      if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
      r.setMassProps(m, inertia);
    }
    r.updateInertiaTensor();
  }

  void RebuildCompound(BodyEntry& b) {
    auto& list = b.object.colliders;
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    if (list.empty()) {
      b.rigid->setCollisionShape(&b.empty);
      b.object.hasShape = false;
    } else {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
      for (size_t i = 0; i < list.size(); ++i) {
        list[i]->child = static_cast<int>(i);
        // Placed from its last world shape and the body's pose now: that still agrees only if the
        // shape was placed against this very pose (a sibling earlier in the current pass).
        if (!inPass || b.posePass != syncPass || list[i]->bodyVersion != b.poseVersion) list[i]->bodyVersion = 0;
        b.compound->addChildShape(ChildTransform(b, list[i]->geometry), list[i]->shape.get());
      }
      b.rigid->setCollisionShape(b.compound.get());
      b.object.hasShape = true;
    }
    UpdateMasks(b.object);
    UpdateMass(b);
    b.aabbDirty = true;
    // A new proxy drops the cached pairs, whose algorithms still point at the old children.
    if (b.inWorld) world.refreshBroadphaseProxy(b.rigid.get());
  }

  void RebuildShape(ColliderEntry& e) {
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
    o.object->setWorldTransform(MakeTransform(e.geometry.position, e.geometry.rotation));
    world.refreshBroadphaseProxy(o.object);
  }

  BodyEntry* ResolveBody(const Collider& c) const {
    if (dynamic_cast<const CapsuleMover*>(&c)) return nullptr;
    for (const Node* n = &c.node(); n; n = n->parent()) {
      if (RigidBody* rb = n->GetComponent<RigidBody>(); rb && rb->link_.entry) return rb->link_.entry;
    }
    return nullptr;
  }

  void Rehome(ColliderEntry& e, BodyEntry* body) {
    if (body == e.body) return;
    Detach(e);
    e.body = body;
    Attach(e);
  }

  void RehomeTree(Node& root) {
    std::vector<Collider*> list;
    root.GetComponentsInChildren(list, false);
    for (Collider* c : list) {
      if (ColliderEntry* e = c->link_.entry) Rehome(*e, ResolveBody(*c));
    }
  }

  // ---- syncing ----------------------------------------------------------------------------------
  // Brings one collider into the world when anything it is built from changed since its last sync:
  // its node's world pose, its shape fields, layer or trigger flag, or (for a child of a body's
  // compound) its body's pose. Otherwise it returns after reading them, touching nothing.
  void SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = e.node->transform;
    ColliderShape fields = c.Shape();
    int layer = ClampLayer(e.node->layer);
    bool same = e.synced && layer == e.layer && c.isTrigger == e.trigger && SameFields(fields, e.fields);
    if (same && e.child >= 0 && e.bodyVersion != 0 && !e.fields.upright && inPass && e.body->posePass == syncPass) {
      // On its body's node or just under it: while its local values and the body's scale hold, so
      // does its place in the compound, and a moved body only moves its world shape along (an
      // upright capsule keeps its world rotation, so it takes the long way).
      const BodyEntry& b = *e.body;
      bool onBody = e.node == b.node;
      if ((onBody || e.node->parent() == b.node) && Same(b.pose.scale, e.bodyScale) && (onBody || SameLocal(t, e.local))) {
        if (e.bodyVersion != b.poseVersion) {
          e.pose = onBody ? b.pose : b.pose.Child(t);
          e.geometry = ComputeWorldShape(e.fields, e.pose);
          e.bodyVersion = b.poseVersion;
        }
        return;
      }
    }
    const NodePose pose = PoseOf(e);
    bool bodyStill = e.child < 0 || (inPass && e.bodyVersion != 0 && e.bodyVersion == e.body->poseVersion);
    if (same && bodyStill && pose.SameAs(e.pose)) return;
    ++syncedObjects;
    e.synced = true;
    e.pose = pose;
    e.local = {t.localPosition(), t.localRotation(), t.localScale()};
    WorldShape g = ComputeWorldShape(fields, pose);
    e.fields = std::move(fields);
    ApplyChanges(e, g, layer);
    if (e.child >= 0 && inPass && e.body->posePass == syncPass) {
      e.bodyVersion = e.body->poseVersion;
      e.bodyScale = e.body->pose.scale;
    } else {
      e.bodyVersion = 0;
    }
  }

  static bool SameLocal(const Transform& t, const NodePose& local) {
    return Same(t.localPosition(), local.position) && Same(t.localRotation(), local.rotation) &&
           Same(t.localScale(), local.scale);
  }

  // Exactly the same fields (the shape's own comparison allows for rounding; a sync must not).
  static bool SameFields(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Same(a.center, b.center) && Same(a.size, b.size) && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.mesh == b.mesh && a.convex == b.convex &&
           a.upright == b.upright;
  }

  void ApplyChanges(ColliderEntry& e, const WorldShape& g, int layer) {
    Collider& c = *e.collider;
    bool formChanged = !g.SameForm(e.geometry);
    bool poseChanged = !g.SamePose(e.geometry);
    if (c.isTrigger != e.trigger || (formChanged && g.kind != e.geometry.kind) || g.convex != e.geometry.convex) {
      Detach(e);
      e.trigger = c.isTrigger;
      e.layer = layer;
      e.geometry = g;
      Attach(e);
      return;
    }
    e.geometry = g;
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
        e.body->aabbDirty = true;
      }
    }
  }

  void ApplyMode(BodyEntry& b) {
    btRigidBody& r = *b.rigid;
    if (b.inWorld) world.removeRigidBody(&r);
    b.kinematic = b.rb->isKinematic;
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
    world.addRigidBody(&r, -1, -1);
    b.inWorld = true;
  }

  void ApplyPending(BodyEntry& b) {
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

  void SyncBody(BodyEntry& b, float dt, bool step) {
    RigidBody& rb = *b.rb;
    btRigidBody& r = *b.rigid;
    if (rb.isKinematic != b.kinematic) ApplyMode(b);
    if (!b.kinematic && rb.mass != b.mass) UpdateMass(b);
    if (rb.constraints != b.constraints) {
      b.constraints = rb.constraints;
      auto free = [&](uint32_t bit) { return (rb.constraints & bit) ? 0.0f : 1.0f; };
      r.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
      r.setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
    }
    Vec3 g = rb.useGravity ? gravity : Vec3::Zero();
    if (!(g == b.appliedGravity)) {
      b.appliedGravity = g;
      r.setGravity(ToBt(g));
      if (!b.kinematic) r.activate(true);
    }
    if (step && (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.appliedStep)) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      b.appliedStep = dt;
      r.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    }
    if (b.kinematic && !b.object.hasShape) {
      // With every collider off nothing of it can touch or be hit: its pose is brought in once a
      // collider joins it (a helmet or a gun model riding along until it drops).
      b.poseStale = true;
      if (step && rb.pending_.any) ApplyPending(b);
      return;
    }
    const NodePose now = BodyPose(b);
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
        b.aabbDirty = false;
        ++syncedObjects;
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
      b.aabbDirty = false;
      ++syncedObjects;
    }
    if (b.aabbDirty) {
      b.aabbDirty = false;
      if (b.inWorld) world.updateSingleAabb(&r);
    }
    if (step && rb.pending_.any) ApplyPending(b);
  }

  void ApplyRefresh() {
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

  void SyncFresh() {
    if (fresh.empty()) return;
    auto list = std::move(fresh);
    fresh.clear();
    for (auto& r : list) {
      if (Collider* c = r.Get(); c && c->link_.entry) SyncCollider(*c->link_.entry);
    }
  }

  void SyncAll(float dt, bool step) {
    fresh.clear();
    ApplyRefresh();
    // Bodies' poses first, once each: their colliders (most sit on the body's node or just under it)
    // compose theirs from them, and a body that has not moved leaves its compound children alone.
    // The walk is bound by memory, not arithmetic: the records a few places ahead are fetched early.
    ++syncPass;
    PoseRing recent;
    WalkAhead(bodies, PrefetchPoseChain, [&](BodyEntry& b) {
      NodePose pose = recent.PoseOf(b.node->transform, b.above);
      if (b.poseVersion == 0 || !pose.SameAs(b.pose)) {
        b.pose = pose;
        ++b.poseVersion;
      }
      b.posePass = syncPass;
      recent.Add(b.node->transform, b.pose);
    });
    inPass = true;
    // Neither visit adds or removes records, so the lists stay as they are during the walk.
    WalkAhead(colliders, [](const ColliderEntry& e) { PrefetchTargets(e); }, [&](ColliderEntry& e) { SyncCollider(e); });
    WalkAhead(bodies, [](const BodyEntry& b) { PrefetchTargets(b); }, [&](BodyEntry& b) { SyncBody(b, dt, step); });
    inPass = false;
  }

  void WriteBack() {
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
      b->writtenPosition = b->pose.position;
      b->writtenRotation = b->pose.rotation;
      for (ColliderEntry* e : b->object.colliders) {
        if (e->synced) {
          e->pose = NodePose::Of(e->node->transform);
          e->geometry = ComputeWorldShape(e->fields, e->pose);
        } else {
          e->geometry = ComputeWorldShape(*e->collider);
        }
      }
      for (ColliderEntry* e : b->followers) SyncCollider(*e);
    }
  }

  // ---- events -----------------------------------------------------------------------------------
  std::vector<Touch> GatherTouches() {
    std::vector<Touch> touches;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      ObjectEntry* o0 = EntryOf(m->getBody0());
      ObjectEntry* o1 = EntryOf(m->getBody1());
      if (!o0 || !o1) continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderEntry* a = ColliderOf(o0, pt.m_index0);
        ColliderEntry* b = ColliderOf(o1, pt.m_index1);
        if (!a || !b || a == b) continue;
        bool trigger = a->trigger || b->trigger;
        float d = pt.getDistance();
        if (trigger && d > 0) continue;
        if (!PairAllowed(*a, *b)) continue;
        Vec3 normal = FromBt(pt.m_normalWorldOnB);  // toward body 0 (a)
        Vec3 impulse = normal * pt.getAppliedImpulse();
        Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        if (a->serial > b->serial) {
          std::swap(a, b);
          normal = -normal;
          impulse = -impulse;
        }
        touches.push_back({a, b, trigger, d, point, normal, impulse, 1});
      }
    }
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
      return x.a->serial != y.a->serial ? x.a->serial < y.a->serial : x.b->serial < y.b->serial;
    });
    std::vector<Touch> merged;
    for (const Touch& t : touches) {
      if (!merged.empty() && merged.back().a == t.a && merged.back().b == t.b) {
        Touch& m = merged.back();
        m.impulse += t.impulse;
        m.minDistance = std::min(m.minDistance, t.minDistance);
        ++m.count;
      } else {
        merged.push_back(t);
      }
    }
    return merged;
  }

  void CollectAndDispatch() {
    std::vector<Touch> touches = GatherTouches();
    ++stepIndex;
    std::vector<Event> ends, events;
    for (const Touch& t : touches) {
      PairKey key{t.a->serial, t.b->serial};
      auto it = pairs.find(key);
      if (it != pairs.end() && it->second.trigger != t.trigger) {
        if (it->second.trigger) ends.push_back(EndEvent(key, it->second));
        pairs.erase(it);
        it = pairs.end();
      }
      if (it == pairs.end()) {
        if (!t.trigger && t.minDistance > kContactBegin) continue;
        pairs[key] = PairState{t.a->collider, t.b->collider, t.trigger, false, false, stepIndex};
        Event ev = MakeEvent(t.trigger ? EventKind::Begin : EventKind::Contact, key, t.a->collider, t.b->collider);
        ev.point = t.point;
        ev.normal = t.normal;
        ev.impulse = t.impulse;
        ev.count = t.count;
        events.push_back(ev);
      } else {
        it->second.seen = stepIndex;
        if (t.trigger) events.push_back(MakeEvent(EventKind::Stay, key, t.a->collider, t.b->collider));
      }
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.seen == stepIndex) {
        ++it;
        continue;
      }
      if (it->second.trigger) ends.push_back(EndEvent(it->first, it->second));
      it = pairs.erase(it);
    }
    // Colliders that left since the last step come first: their pairs ended before this step's.
    std::vector<Event> left = std::move(departed);
    departed.clear();
    Dispatch(left);
    Dispatch(ends);
    Dispatch(events);
  }

  static Event MakeEvent(EventKind kind, PairKey key, Ref<Collider> a, Ref<Collider> b) {
    Event e;
    e.kind = kind;
    e.key = key;
    e.a = a;
    e.b = b;
    return e;
  }
  static Event EndEvent(PairKey key, const PairState& s) {
    Event e = MakeEvent(EventKind::End, key, s.a, s.b);
    e.toA = s.toA;
    e.toB = s.toB;
    return e;
  }

  // A pair ends when one of its colliders leaves the world: the sides that had Begin hear of it now.
  void EndPairsOf(const ColliderEntry& e, bool announce) {
    std::vector<Event> ends;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first.first != e.serial && it->first.second != e.serial) {
        ++it;
        continue;
      }
      if (it->second.trigger && (it->second.toA || it->second.toB)) {
        ends.push_back(EndEvent(it->first, it->second));
      }
      it = pairs.erase(it);
    }
    if (announce && !suppressEvents) departed.insert(departed.end(), ends.begin(), ends.end());
  }

  static bool Live(Collider* c) { return c && c->link_.entry; }

  void Dispatch(const std::vector<Event>& events) {
    for (const Event& ev : events) {
      switch (ev.kind) {
        case EventKind::End: {
          if (ev.toA && ev.a && ev.b) Deliver(*ev.a.Get(), ev.b, ev.kind, nullptr);
          if (ev.toB && ev.a && ev.b) Deliver(*ev.b.Get(), ev.a, ev.kind, nullptr);
          break;
        }
        case EventKind::Begin:
        case EventKind::Stay: {
          bool begin = ev.kind == EventKind::Begin;
          for (int side = 0; side < 2; ++side) {
            auto it = pairs.find(ev.key);
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (it == pairs.end() || !Live(a) || !Live(b)) {
              if (begin && it != pairs.end() && !it->second.toA && !it->second.toB) pairs.erase(it);
              break;
            }
            bool& told = side == 0 ? it->second.toA : it->second.toB;
            if (begin) told = true;
            else if (!told) continue;
            if (side == 0) Deliver(*a, ev.b, ev.kind, nullptr);
            else Deliver(*b, ev.a, ev.kind, nullptr);
          }
          break;
        }
        case EventKind::Contact: {
          for (int side = 0; side < 2; ++side) {
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!Live(a) || !Live(b)) break;
            Collider& me = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            Contact c;
            c.thisCollider = &me;
            c.collider = &other;
            c.rigidBody = other.attachedRigidBody();
            c.node = c.rigidBody ? &c.rigidBody->node() : &other.node();
            c.point = ev.point;
            c.normal = side == 0 ? ev.normal : -ev.normal;
            c.impulse = side == 0 ? ev.impulse : -ev.impulse;
            c.relativeVelocity = VelocityOf(other) - VelocityOf(me);
            c.pointCount = ev.count;
            Deliver(me, Ref<Collider>(&other), ev.kind, &c);
          }
          break;
        }
      }
    }
  }

  Vec3 VelocityOf(const Collider& c) const {
    ColliderEntry* e = c.link_.entry;
    if (e && e->body) return e->body->preStepVelocity;
    if (auto* m = dynamic_cast<const CapsuleMover*>(&c)) return m->velocity();
    return {};
  }

  // Hands one event to every component of the collider's node and of its body's node.
  void Deliver(Collider& self, const Ref<Collider>& other, EventKind kind, const Contact* contact) {
    Node* nodes[2] = {&self.node(), nullptr};
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->node() != &self.node()) nodes[1] = &rb->node();
    for (Node* node : nodes) {
      if (!node || !node->activeInHierarchy()) continue;
      std::vector<Component*> found;
      node->GetComponents(found);
      std::vector<Ref<Component>> receivers(found.begin(), found.end());
      for (auto& r : receivers) {
        Component* c = r.Get();
        Collider* o = other.Get();
        if (!o) return;
        if (!c) continue;
        const char* hook = "OnTriggerBegin";
        const std::string_view type = c->TypeName();  // the hook may destroy the component
        try {
          switch (kind) {
            case EventKind::Begin: c->OnTriggerBegin(*o); break;
            case EventKind::Stay: hook = "OnTriggerStay"; c->OnTriggerStay(*o); break;
            case EventKind::End: hook = "OnTriggerEnd"; c->OnTriggerEnd(*o); break;
            case EventKind::Contact: hook = "OnContactBegin"; c->OnContactBegin(*contact); break;
          }
        } catch (...) {
          engine.ReportException(std::current_exception(), Concat(type, ".", hook));
        }
      }
    }
  }

  // ---- queries ----------------------------------------------------------------------------------
  static bool Accept(const ObjectEntry& o, uint32_t mask, bool triggers) {
    return o.hasShape && (o.layerBits & mask) != 0 && (triggers || !o.trigger);
  }
  static bool AcceptChild(const ColliderEntry& e, uint32_t mask, bool triggers) {
    return (LayerMask::Bit(e.layer) & mask) != 0 && (triggers || !e.trigger);
  }

  // Length of a query ray: its own, or (when very long) as far as the world reaches.
  float QueryLength(Vec3 origin, Vec3 dir, float maxDistance) {
    if (!(maxDistance > 0)) return 0;
    if (maxDistance < kLongQuery) return maxDistance;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float tEnter = 0, tExit = kLongQuery;
    for (int i = 0; i < 3; ++i) {
      float o = origin[i], d = dir[i], a = lo[i] - 1.0f, b = hi[i] + 1.0f;
      if (std::fabs(d) < 1e-12f) {
        if (o < a || o > b) return 0;
        continue;
      }
      float t0 = (a - o) / d, t1 = (b - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      tEnter = std::max(tEnter, t0);
      tExit = std::min(tExit, t1);
      if (tEnter > tExit) return 0;
    }
    return std::min(maxDistance, tExit);
  }

  void Fill(RayHit& hit, const ColliderEntry& e, Vec3 point, Vec3 normal, float distance, int triangle) const {
    hit.collider = e.collider;
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    hit.rigidBody = e.body ? e.body->rb : nullptr;
    hit.node = hit.rigidBody ? &hit.rigidBody->node() : &e.collider->node();
    hit.triangleIndex = triangle;
  }

  struct RawHit {
    ColliderEntry* entry;
    float fraction;
    Vec3 point, normal;
    int triangle;
  };

  // Keeps the nearest hit, or the nearest hit of every collider.
  struct HitSet {
    bool all = false;
    bool has = false;
    RawHit best{};
    std::vector<RawHit> hits;  // all hits (only when `all`)
    float Add(const RawHit& h, float closest) {
      if (!all) {
        if (h.fraction >= closest) return closest;
        best = h;
        has = true;
        return h.fraction;
      }
      for (RawHit& old : hits) {
        if (old.entry == h.entry) {
          if (h.fraction < old.fraction) old = h;
          return closest;
        }
      }
      hits.push_back(h);
      return closest;
    }
    void Sort() {
      std::sort(hits.begin(), hits.end(), [](const RawHit& x, const RawHit& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.entry->serial < y.entry->serial;
      });
    }
    bool empty() const { return all ? hits.empty() : !has; }
  };

  // The collider a ray or sweep hit, and the triangle when that is a mesh collider's own object.
  static ColliderEntry* HitEntry(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info,
                                 int& triangle) {
    ObjectEntry* o = EntryOf(obj);
    int index = info ? info->m_triangleIndex : -1;
    triangle = o && !o->isBody ? index : -1;
    return ColliderOf(o, index);
  }
  static Vec3 WorldNormal(const btVector3& n, bool inWorldSpace, const btCollisionObject* obj) {
    return FromBt(inWorldSpace ? n : obj->getWorldTransform().getBasis() * n);
  }

  struct RayCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    Vec3 origin, end;
    HitSet set;
    RayCallback(uint32_t m, bool t, Vec3 o, Vec3 e, bool all) : mask(m), triggers(t), origin(o), end(e) { set.all = all; }
    bool needsCollision(btBroadphaseProxy* p) const override { return Accept(*ProxyEntry(p), mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int triangle = -1;
      ColliderEntry* e = HitEntry(r.m_collisionObject, r.m_localShapeInfo, triangle);
      if (!e || !AcceptChild(*e, mask, triggers) || Contains(e->geometry, origin)) return m_closestHitFraction;
      Vec3 n = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
      Vec3 point = Vec3::LerpUnclamped(origin, end, r.m_hitFraction);
      float before = m_closestHitFraction;
      m_closestHitFraction = set.Add({e, r.m_hitFraction, point, n, triangle}, m_closestHitFraction);
      if (m_closestHitFraction != before || set.all) m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
  };

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    Vec3 origin;
    float radius;
    HitSet set;
    SweepCallback(uint32_t m, bool t, Vec3 o, float r, bool all) : mask(m), triggers(t), origin(o), radius(r) { set.all = all; }
    bool needsCollision(btBroadphaseProxy* p) const override { return Accept(*ProxyEntry(p), mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int triangle = -1;
      ColliderEntry* e = HitEntry(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
      if (!e || !AcceptChild(*e, mask, triggers)) return m_closestHitFraction;
      // Colliders the sphere already overlaps where it starts are not hits.
      if ((ClosestPoint(e->geometry, origin) - origin).SqrMagnitude() <= radius * radius) return m_closestHitFraction;
      Vec3 n = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
      m_closestHitFraction = set.Add({e, r.m_hitFraction, FromBt(r.m_hitPointLocal), n, triangle}, m_closestHitFraction);
      return m_closestHitFraction;
    }
  };

  struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<ColliderEntry*> found;
    OverlapCallback(uint32_t m, bool t, const btCollisionObject* p) : mask(m), triggers(t), probe(p) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return Accept(*ProxyEntry(p), mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      bool first = w0->getCollisionObject() != probe;
      const btCollisionObjectWrapper* w = first ? w0 : w1;
      auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer());
      if (!e) e = ColliderOf(EntryOf(w->getCollisionObject()), first ? i0 : i1);
      if (e && AcceptChild(*e, mask, triggers) && std::find(found.begin(), found.end(), e) == found.end()) {
        found.push_back(e);
      }
      return 0;
    }
  };

  bool RayQuery(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool triggers, HitSet& out, bool all,
                float& length) {
    SyncFresh();
    Vec3 d = direction.Normalized();
    if (d == Vec3::Zero()) return false;
    length = QueryLength(origin, d, maxDistance);
    if (length <= 0) return false;
    Vec3 end = origin + d * length;
    RayCallback cb(mask, triggers, origin, end, all);
    world.rayTest(ToBt(origin), ToBt(end), cb);
    out = std::move(cb.set);
    if (all) out.Sort();
    return !out.empty();
  }

  bool SweepQuery(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask, bool triggers,
                  HitSet& out, bool all, float& length) {
    SyncFresh();
    Vec3 d = direction.Normalized();
    if (d == Vec3::Zero()) return false;
    if (maxDistance < kLongQuery) {
      length = maxDistance;
    } else {
      length = QueryLength(origin, d, maxDistance);
      if (length > 0) length += radius;
    }
    if (length <= 0) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCallback cb(mask, triggers, origin, std::max(radius, 0.0f), all);
    world.convexSweepTest(&sphere, MakeTransform(origin, Quat::Identity()),
                          MakeTransform(origin + d * length, Quat::Identity()), cb);
    out = std::move(cb.set);
    if (all) out.Sort();
    return !out.empty();
  }

  std::vector<ColliderEntry*> Overlap(Vec3 center, float radius, uint32_t mask, bool triggers) {
    SyncFresh();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(MakeTransform(center, Quat::Identity()));
    OverlapCallback cb(mask, triggers, &probe);
    world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
    return std::move(cb.found);
  }

  // ---- the capsule mover ----------------------------------------------------------------------
  struct MoverFilter {
    const Impl* impl;
    const ColliderEntry* self;
    const Node* node;
    bool Accepts(const ObjectEntry& o) const {
      if (!o.hasShape || &o == self->object || o.trigger) return false;
      return (o.layerBits & impl->matrix[static_cast<size_t>(self->layer)]) != 0;
    }
    bool AcceptsChild(const ColliderEntry& e) const {
      if (&e == self || e.trigger || !impl->PairAllowed(*self, e)) return false;
      const Node& n = e.collider->node();
      return &n != node && !n.IsChildOf(*node);
    }
  };

  struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    MoverFilter filter;
    Vec3 normal, point;
    bool hit = false;
    explicit MoverSweep(MoverFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(*ProxyEntry(p)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int triangle = -1;
      ColliderEntry* e = HitEntry(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
      if (!e || !filter.AcceptsChild(*e) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
      point = FromBt(r.m_hitPointLocal);
      hit = true;
      return m_closestHitFraction;
    }
  };

  struct MoverContacts : btCollisionWorld::ContactResultCallback {
    MoverFilter filter;
    const btCollisionObject* me;
    Vec3 push;
    float deepest = 0;
    MoverContacts(MoverFilter f, const btCollisionObject* m) : filter(f), me(m) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(*ProxyEntry(p)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      float d = cp.getDistance();
      if (d >= -1e-4f) return 0;
      bool meFirst = w0->getCollisionObject() == me;
      const btCollisionObjectWrapper* w = meFirst ? w1 : w0;
      auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer());
      if (!e) e = ColliderOf(EntryOf(w->getCollisionObject()), meFirst ? i1 : i0);
      if (!e || !filter.AcceptsChild(*e)) return 0;
      if (-d > deepest) {
        deepest = -d;
        Vec3 n = FromBt(cp.m_normalWorldOnB);  // toward body 0
        push = (meFirst ? n : -n) * -d;
      }
      return 0;
    }
  };

  struct MoveResult {
    bool hit = false;
    float travel = 0;
    Vec3 normal, point;
  };

  // Sweeps the mover's capsule `dist` along `dir` (probing `skin` further) and moves `pos` as far as
  // it may go while keeping `skin` from what it meets; `backOff` lets it step back to restore the gap.
  MoveResult MoveAlong(const MoverFilter& f, const btConvexShape& shape, Vec3& pos, Vec3 dir, float dist, float skin,
                       bool backOff) {
    MoveResult res;
    float probe = dist + skin;
    if (probe <= 1e-6f) return res;
    MoverSweep cb(f);
    world.convexSweepTest(&shape, MakeTransform(pos, Quat::Identity()), MakeTransform(pos + dir * probe, Quat::Identity()),
                          cb);
    if (cb.hit) {
      float hitDist = cb.m_closestHitFraction * probe;
      res.hit = true;
      res.travel = std::min(dist, hitDist - skin);
      res.travel = backOff ? std::max(res.travel, -skin) : std::max(res.travel, 0.0f);
      res.normal = cb.normal.Normalized();
      res.point = cb.point;
      if (Vec3::Dot(res.normal, dir) > 0) res.normal = -res.normal;
    } else {
      res.travel = dist;
    }
    pos += dir * res.travel;
    return res;
  }

  uint32_t Move(CapsuleMover& m, ColliderEntry& e, Vec3 delta) {
    SyncFresh();
    SyncCollider(e);
    if (!e.shape) return CollidedNone;
    const auto& shape = static_cast<const btConvexShape&>(*e.shape);
    MoverFilter f{this, &e, &m.node()};
    btCollisionObject* me = e.object->object;
    const Vec3 start = e.geometry.position;
    Vec3 pos = start;
    float skin = std::max(m.skinWidth, 1e-4f);

    // Out of anything the capsule was put inside of.
    for (int i = 0; i < 4; ++i) {
      me->setWorldTransform(MakeTransform(pos, Quat::Identity()));
      MoverContacts cb(f, me);
      world.contactTest(me, cb);
      if (cb.deepest <= 0) break;
      pos += cb.push;
    }

    float rise = std::max(delta.y, 0.0f), fall = std::max(-delta.y, 0.0f);
    Vec3 horizontal{delta.x, 0, delta.z};
    float stepOffset = horizontal.SqrMagnitude() > 0 ? std::max(m.stepOffset, 0.0f) : 0.0f;
    float minWalkableY = std::cos(std::clamp(m.slopeLimit, 0.0f, 90.0f) * Deg2Rad) - 1e-4f;
    float feet = pos.y - e.geometry.halfSegment - e.geometry.radius;
    const Vec3 from = pos;

    auto attempt = [&](float stepUp, Vec3& p, bool& climbedTooHigh) {
      uint32_t flags = CollidedNone;
      // Up: the upward part of the move, then the step height, so low steps are passed over.
      MoveResult up = MoveAlong(f, shape, p, Vec3::Up(), rise + stepUp, skin, false);
      if (up.hit && rise > 0 && up.travel < rise) flags |= CollidedAbove;
      float stepped = std::max(0.0f, up.travel - rise);

      // Sideways: slide along what is in the way; walkable slopes are climbed, walls only slid along.
      Vec3 remaining = horizontal;
      for (int i = 0; i < 4; ++i) {
        float len = remaining.Magnitude();
        if (len < 1e-6f) break;
        Vec3 dir = remaining / len;
        MoveResult side = MoveAlong(f, shape, p, dir, len, skin, true);
        if (!side.hit) break;
        Vec3 n = side.normal;
        if (n.y < minWalkableY) {
          flags |= CollidedSides;
          n = Vec3{n.x, 0, n.z}.Normalized();
          if (n == Vec3::Zero()) break;
        }
        Vec3 left = dir * std::max(0.0f, len - std::max(side.travel, 0.0f));
        remaining = left - n * Vec3::Dot(left, n);
        if (Vec3::Dot(remaining, horizontal) <= 0) break;
      }

      // Down: back over the step, then the downward part; touching ground below makes it grounded.
      MoveResult down = MoveAlong(f, shape, p, Vec3::Down(), stepped + fall, skin, true);
      if (down.hit && down.normal.y > 1e-3f) flags |= CollidedBelow;
      // Landing on something higher than a step above the feet means it was an obstacle, not a step.
      climbedTooHigh = stepped > 0 && down.hit && down.point.y > feet + stepOffset + rise + 1e-3f;
      return flags;
    };
    bool tooHigh = false;
    uint32_t flags = attempt(stepOffset, pos, tooHigh);
    if (tooHigh) {
      pos = from;
      flags = attempt(0.0f, pos, tooHigh);
    }

    Vec3 moved = pos - start;
    Transform& t = m.transform();
    t.SetPosition(t.position() + moved);
    SyncCollider(e);
    me->setWorldTransform(MakeTransform(e.geometry.position, e.geometry.rotation));
    world.updateSingleAabb(me);
    float dt = static_cast<float>(engine.clock().deltaTime);
    m.velocity_ = dt > 0 ? moved / dt : Vec3::Zero();
    m.flags_ = flags;
    return flags;
  }
};

// ---------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (auto& e : w.colliders) e->collider->link_.Reset();
  for (auto& b : w.bodies) b->rb->link_.Reset();
  for (auto& o : w.objects) w.world.removeCollisionObject(o->object);
  for (auto& b : w.bodies) {
    if (b->inWorld) w.world.removeRigidBody(b->rigid.get());
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().System<PhysicsWorld>(); }

void PhysicsWorld::FixedStep() {
  Impl& w = *impl_;
  w.suppressEvents = false;
  float dt = static_cast<float>(w.engine.clock().fixedDeltaTime);
  if (dt <= 0) return;
  w.SyncAll(dt, true);
  for (auto& b : w.bodies) {
    // A kinematic body whose last save was skipped and that has not been written since still holds
    // the velocity read before that step.
    if (b->kinematic && b->kinematicSkipped && !b->kinematicMoved) continue;
    b->preStepVelocity = FromBt(b->rigid->getLinearVelocity());
  }
  w.world.stepSimulation(dt, 0, dt);
  w.WriteBack();
  w.CollectAndDispatch();
}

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
  e->layer = ClampLayer(c.node().layer);
  e->trigger = c.isTrigger;
  e->mover = dynamic_cast<CapsuleMover*>(&c) != nullptr;
  e->geometry = ComputeWorldShape(c);
  e->body = w.ResolveBody(c);
  c.link_.world = this;
  c.link_.entry = e.get();
  ColliderEntry& ref = *e;
  w.colliders.push_back(std::move(e));
  w.Attach(ref);
  w.fresh.emplace_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool announce) {
  ColliderEntry* e = c.link_.entry;
  if (!e) return;
  Impl& w = *impl_;
  w.Detach(*e);
  c.link_.Reset();
  std::unique_ptr<ColliderEntry> owned;
  for (auto it = w.colliders.begin(); it != w.colliders.end(); ++it) {
    if (it->get() == e) {
      owned = std::move(*it);
      w.colliders.erase(it);
      break;
    }
  }
  w.EndPairsOf(*e, announce);
}

void PhysicsWorld::AddBody(RigidBody& rb) {
  if (rb.link_.entry) return;
  Impl& w = *impl_;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->node = &rb.node();
  b->serial = ++w.serial;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->empty, btVector3(0.1f, 0.1f, 0.1f));
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->object.object = b->rigid.get();
  b->object.isBody = true;
  b->object.body = b.get();
  b->object.hasShape = false;
  b->rigid->setUserPointer(&b->object);
  rb.link_.world = this;
  rb.link_.entry = b.get();
  rb.pending_ = {};
  BodyEntry& ref = *b;
  w.bodies.push_back(std::move(b));
  w.ApplyMode(ref);
  w.SyncBody(ref, static_cast<float>(w.engine.clock().fixedDeltaTime), false);
  w.RehomeTree(rb.node());
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  BodyEntry* b = rb.link_.entry;
  if (!b) return;
  Impl& w = *impl_;
  rb.link_.Reset();
  std::vector<ColliderEntry*> moving = b->object.colliders;
  moving.insert(moving.end(), b->followers.begin(), b->followers.end());
  for (ColliderEntry* e : moving) w.Detach(*e);
  for (ColliderEntry* e : moving) {
    e->body = w.ResolveBody(*e->collider);
    w.Attach(*e);
  }
  if (b->inWorld) w.world.removeRigidBody(b->rigid.get());
  std::erase_if(w.bodies, [b](const auto& p) { return p.get() == b; });
}

bool PhysicsWorld::Ray(Vec3 origin, Vec3 direction, RayHit* hit, float maxDistance, uint32_t mask, bool triggers) {
  Impl::HitSet set;
  float length = 0;
  if (!impl_->RayQuery(origin, direction, maxDistance, mask, triggers, set, false, length)) return false;
  const auto& h = set.best;
  if (hit) impl_->Fill(*hit, *h.entry, h.point, h.normal, h.fraction * length, h.triangle);
  return true;
}

int PhysicsWorld::RayAll(Vec3 origin, Vec3 direction, std::span<RayHit> out, float maxDistance, uint32_t mask,
                         bool triggers) {
  Impl::HitSet set;
  float length = 0;
  if (!impl_->RayQuery(origin, direction, maxDistance, mask, triggers, set, true, length)) return 0;
  size_t n = std::min(out.size(), set.hits.size());
  for (size_t i = 0; i < n; ++i) {
    const auto& h = set.hits[i];
    impl_->Fill(out[i], *h.entry, h.point, h.normal, h.fraction * length, h.triangle);
  }
  return static_cast<int>(n);
}

bool PhysicsWorld::SphereSweep(Vec3 origin, float radius, Vec3 direction, RayHit* hit, float maxDistance,
                               uint32_t mask, bool triggers) {
  Impl::HitSet set;
  float length = 0;
  if (!impl_->SweepQuery(origin, radius, direction, maxDistance, mask, triggers, set, false, length)) return false;
  const auto& h = set.best;
  if (hit) impl_->Fill(*hit, *h.entry, h.point, h.normal, h.fraction * length, h.triangle);
  return true;
}

int PhysicsWorld::SphereSweepAll(Vec3 origin, float radius, Vec3 direction, std::span<RayHit> out, float maxDistance,
                                 uint32_t mask, bool triggers) {
  Impl::HitSet set;
  float length = 0;
  if (!impl_->SweepQuery(origin, radius, direction, maxDistance, mask, triggers, set, true, length)) return 0;
  size_t n = std::min(out.size(), set.hits.size());
  for (size_t i = 0; i < n; ++i) {
    const auto& h = set.hits[i];
    impl_->Fill(out[i], *h.entry, h.point, h.normal, h.fraction * length, h.triangle);
  }
  return static_cast<int>(n);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t mask, bool triggers) {
  std::vector<ColliderEntry*> found = impl_->Overlap(center, radius, mask, triggers);
  size_t n = std::min(out.size(), found.size());
  for (size_t i = 0; i < n; ++i) out[i] = found[i]->collider;
  return static_cast<int>(n);
}

bool PhysicsWorld::AnyOverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
  return !impl_->Overlap(center, radius, mask, triggers).empty();
}

uint32_t PhysicsWorld::MoveCapsule(CapsuleMover& mover, Vec3 delta) {
  ColliderEntry* e = mover.link_.entry;
  if (!e) {
    Log::Error("Move called on the capsule mover of ", mover.node().Path(), ", which is not active");
    return CollidedNone;
  }
  if (delta.Magnitude() < mover.minMoveDistance) return mover.flags_;
  return impl_->Move(mover, *e, delta);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Layer collision between ", a, " and ", b, " ignored: layers are 0 to 31");
    return;
  }
  auto& m = impl_->matrix;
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
  if (ignore) impl_->ignored.insert(key);
  else impl_->ignored.erase(key);
  impl_->refresh.emplace_back(const_cast<Collider*>(&a));
  impl_->refresh.emplace_back(const_cast<Collider*>(&b));
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(OrderedKey(IdKey(a), IdKey(b))) != 0;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vec3 g) { impl_->gravity = g; }

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(static_cast<float>(impl_->engine.clock().fixedDeltaTime), false); }

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::pairCount() const { return impl_->pairs.size(); }
uint64_t PhysicsWorld::syncedCount() const { return impl_->syncedObjects; }
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

}  // namespace engine
