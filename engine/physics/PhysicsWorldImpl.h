#pragma once
// The physics world's inner state, shared by the sources that implement it: PhysicsWorld.cpp
// (registration and settings), PhysicsStep.cpp (the fixed step), PhysicsShapes.cpp (library shapes and
// objects), PhysicsSync.cpp (node poses into the world and back), PhysicsEvents.cpp (trigger and
// contact callbacks), PhysicsQueries.cpp (rays, sweeps, overlaps) and PhysicsMover.cpp (the capsule
// mover). Only those include this.
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Contact.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace detail {

/// A pair of colliders by their keys, the smaller first.
using PairKey = std::pair<uint64_t, uint64_t>;

inline uint64_t IdKey(const Object& o) { return (uint64_t(o.id().index) << 32) | o.id().generation; }
inline PairKey OrderedKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

inline int ClampLayer(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

inline ColliderEntry* ColliderOf(const ObjectEntry* o, int index) {
  if (!o || o->colliders.empty()) return nullptr;
  if (!o->isBody) return o->colliders.front();
  if (index < 0 || index >= static_cast<int>(o->colliders.size())) return o->colliders.size() == 1 ? o->colliders.front() : nullptr;
  return o->colliders[static_cast<size_t>(index)];
}

inline ObjectEntry* ProxyEntry(const btBroadphaseProxy* p) {
  return EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// The library's sorting of awake bodies into islands, over the dynamic bodies only. Its own passes walk
// every object each step, giving the static and kinematic ones the marks that keep them out of every
// island; ours give those marks once, when such an object joins the world or a body turns kinematic
// (see Settle), so each step walks just the dynamic bodies, in the order of the world's objects as the
// library's passes take them.
class StepWorld;
class StepIslands : public btSimulationIslandManager {
 public:
  explicit StepIslands(const StepWorld& world) : world_(world) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;
  /// The marks the library's passes give a static or kinematic object every step.
  static void Settle(btCollisionObject& o) {
    o.setIslandTag(-1);
    o.setCompanionId(-2);
    o.setHitFraction(1);
  }

 private:
  const StepWorld& world_;
  std::vector<btCollisionObject*> dynamic_;  // this step's, in the order of the world's objects
};

// The library's world, with these changes. Every dynamic object in it is one of our dynamic bodies:
// kinematic bodies join as collision objects only, colliders' own objects are static or kinematic. So
// the library's list of moving bodies holds exactly the dynamic objects, and a walk over it (taken in
// the order of the world's objects) visits what a walk over every object would have.
//
// Before a step it redoes the boxes of the awake dynamic bodies only (the solver moved them).
// Everything else (static geometry, kinematic bodies, their triggers, capsule movers) has its box
// redone by our sync when it moves, so the library's own pass over every always-awake object only
// repeated what the sync had left as it was.
//
// It also skips the kinematic bodies that stand still. Saving a kinematic body's state turns the pose
// it had at the last save and its pose now into its velocity; once a save has seen the same pose at
// both ends and nothing has written the body since, another save at the same step length would
// compute exactly what the body already holds.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config);
  const RecordList<BodyEntry>* bodies = nullptr;  // the sync's records of our bodies

  /// The dynamic bodies, in the order of the world's objects; only the awake ones when `awakeOnly`.
  void DynamicBodies(std::vector<btCollisionObject*>& out, bool awakeOnly) const;

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;

  // Our bodies have no motion states (the sync writes their poses back), so the library's pass over
  // every awake body would hand nothing to anyone.
  void synchronizeMotionStates() override {}

 private:
  btScalar savedStep_ = -1;
  std::vector<btCollisionObject*> awake_;  // the dynamic bodies whose boxes a step redoes
};

}  // namespace detail

struct PhysicsWorld::Impl {
  using ColliderEntry = detail::ColliderEntry;
  using ObjectEntry = detail::ObjectEntry;
  using BodyEntry = detail::BodyEntry;
  using NodePose = detail::NodePose;
  using WorldShape = detail::WorldShape;
  using PairKey = detail::PairKey;

  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      ObjectEntry* a = detail::ProxyEntry(p0);
      ObjectEntry* b = detail::ProxyEntry(p1);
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
  struct Touch;  // a contact point the step left, merged per collider pair

  Impl(Engine& e, PhysicsWorld& s);

  Engine& engine;
  PhysicsWorld& self;
  // The library's pools of contact manifolds and pair algorithms are made (and every page of them
  // written) with each world; a level uses a few dozen of each, and past the pools the library takes
  // them from the heap, so smaller pools only make a world quicker to set up.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::StepWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  PairFilter filter;

  detail::RecordList<ColliderEntry> colliders;  // registration order
  detail::RecordList<ObjectEntry> objects;      // colliders' own objects, creation order
  detail::RecordList<BodyEntry> bodies;         // registration order
  uint64_t serial = 0;
  Vec3 gravity{0, -9.81f, 0};
  uint32_t gravityCount = 1;  // counts changes of `gravity`
  std::array<uint32_t, 32> matrix{};
  std::set<PairKey> ignored;  // by collider object ids
  // Marks the ids' slot numbers (folded) that appear in `ignored`: a pair with an unmarked collider is
  // not looked up, which keeps the check per contact point to two bit reads in nearly every case.
  static constexpr size_t kIgnoreMarks = 4096;
  std::bitset<kIgnoreMarks> ignoredMarks;
  static size_t IgnoreMark(uint64_t idKey) { return static_cast<size_t>(idKey >> 32) % kIgnoreMarks; }
  void MarkIgnored(const PairKey& key) {
    ignoredMarks.set(IgnoreMark(key.first));
    ignoredMarks.set(IgnoreMark(key.second));
  }
  bool refreshAll = false;
  uint64_t syncPass = 0;      // counts SyncAll passes; bodies' poses read in the current one are valid
  bool inPass = false;        // inside SyncAll, after the bodies' poses were read
  SyncStats stats;
  // The bodies the current sync brings in after its colliders, in any order: those its first walk
  // found not settled, and those whose colliders' syncs changed their compound or its box.
  std::vector<BodyEntry*> due;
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
    if (!ignoredMarks.test(IgnoreMark(a.idKey)) || !ignoredMarks.test(IgnoreMark(b.idKey))) return false;
    return ignored.count(detail::OrderedKey(a.idKey, b.idKey)) != 0;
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
  void BuildShape(ColliderEntry& e);
  bool WantsChild(const ColliderEntry& e) const;
  void Attach(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  void RebuildCompound(BodyEntry& b);
  void RebuildShape(ColliderEntry& e);
  BodyEntry* ResolveBody(const Collider& c) const;
  void Rehome(ColliderEntry& e, BodyEntry* body);
  void RehomeTree(Node& root);

  // ---- syncing ----------------------------------------------------------------------------------
  btTransform ChildTransform(const BodyEntry& b, const WorldShape& g) const;
  void UpdateMass(BodyEntry& b);
  // Brings one collider into the world when anything it is built from changed since its last sync:
  // its node's world pose, its shape fields, layer or trigger flag, or (for a child of a body's
  // compound) its body's pose. Otherwise it returns after reading them, touching nothing.
  void SyncCollider(ColliderEntry& e) {
    if (!Unchanged(e)) ResyncCollider(e);
  }
  // Nothing it is built from changed: no setting was written, and its node's change count and layer
  // and, in a compound, its body's pose are those of its last sync. Neither a pose nor the collider
  // itself is read, nor the node of a collider on its body's node, which this pass read already.
  bool Unchanged(const ColliderEntry& e) const {
    if (!e.synced || e.changed) return false;
    const BodyEntry* b = e.body;
    if (inPass && b && e.node == b->node && b->posePass == syncPass) {
      if (b->nodeVersion != e.nodeVersion || b->nodeLayer != e.layer) return false;
    } else if (e.node->transform.version() != e.nodeVersion || detail::ClampLayer(e.node->layer) != e.layer) {
      return false;
    }
    return e.child < 0 || (inPass && e.bodyVersion != 0 && e.bodyVersion == b->poseVersion);
  }
  void ResyncCollider(ColliderEntry& e);
  static bool SameLocal(const Transform& t, const NodePose& local);
  void ApplyChanges(ColliderEntry& e, const WorldShape& g, int layer);
  void ApplyMode(BodyEntry& b);
  void ApplyPending(BodyEntry& b);
  void SyncBody(BodyEntry& b, float dt, bool step);
  // SyncBody would leave the body as it is: no setting was written and no force added since the last
  // step's sync, the world's gravity has not changed since and the step is the one applied, and its
  // pose (as this pass read it; nothing writes a node during a pass) is the one last written. Only
  // asked inside SyncAll. A still body costs a few comparisons of its record's first line.
  bool Settled(const BodyEntry& b, float dt, bool step) const {
    if (b.changed || b.gravityCount != gravityCount || (step && dt != b.appliedStep)) return false;
    if (b.kinematic && !b.shaped) return b.poseStale;
    if (b.poseStale || b.aabbDirty || b.posePass != syncPass) return false;
    return b.nodeVersion == b.writtenVersion ||
           (detail::Same(b.pose.position, b.writtenPosition) && detail::Same(b.pose.rotation, b.writtenRotation));
  }
  // Puts the body on the current sync's list of bodies to bring in (once).
  void Due(BodyEntry& b) {
    if (b.duePass == syncPass) return;
    b.duePass = syncPass;
    due.push_back(&b);
  }
  // A compound child moved or the compound changed: the body's box must be redone, by this pass
  // when inside one.
  void BoxChanged(BodyEntry& b) {
    b.aabbDirty = true;
    if (inPass) Due(b);
  }
  void ApplyRefresh();
  void SyncFresh();
  void SyncAll(float dt, bool step);
  void WriteBack();

  // ---- events -----------------------------------------------------------------------------------
  /// The step's contact points merged per collider pair; the list holds until the next call.
  const std::vector<Touch>& GatherTouches();
  void CollectAndDispatch();
  static Event MakeEvent(EventKind kind, PairKey key, Ref<Collider> a, Ref<Collider> b);
  static Event EndEvent(PairKey key, const PairState& s);
  // A pair ends when one of its colliders leaves the world: the sides that had Begin hear of it now.
  void EndPairsOf(const ColliderEntry& e, bool announce);
  static bool Live(Collider* c);
  void Dispatch(const std::vector<Event>& events);
  Vec3 VelocityOf(const Collider& c) const;
  // Hands one event to every component of the collider's node and of its body's node.
  void Deliver(Collider& self, const Ref<Collider>& other, EventKind kind, const Contact* contact);

  // ---- queries ----------------------------------------------------------------------------------
  struct RawHit;
  struct HitSet;
  struct RayCallback;
  struct SweepCallback;
  struct OverlapCallback;
  struct OverlapCandidates;
  static bool Accept(const ObjectEntry& o, uint32_t mask, bool triggers);
  static bool AcceptChild(const ColliderEntry& e, uint32_t mask, bool triggers);
  // Length of a query ray: its own, or (when very long) as far as the world reaches.
  float QueryLength(Vec3 origin, Vec3 dir, float maxDistance);
  void Fill(RayHit& hit, const ColliderEntry& e, Vec3 point, Vec3 normal, float distance, int triangle) const;
  // The collider a ray or sweep hit, and the triangle when that is a mesh collider's own object.
  static ColliderEntry* HitEntry(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info,
                                 int& triangle) {
    ObjectEntry* o = detail::EntryOf(obj);
    int index = info ? info->m_triangleIndex : -1;
    triangle = o && !o->isBody ? index : -1;
    return detail::ColliderOf(o, index);
  }
  static Vec3 WorldNormal(const btVector3& n, bool inWorldSpace, const btCollisionObject* obj) {
    return detail::FromBt(inWorldSpace ? n : obj->getWorldTransform().getBasis() * n);
  }
  bool RayQuery(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool triggers, HitSet& out, bool all,
                float& length);
  bool SweepQuery(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask, bool triggers,
                  HitSet& out, bool all, float& length);
  std::vector<ColliderEntry*> Overlap(Vec3 center, float radius, uint32_t mask, bool triggers);

  // ---- the capsule mover ----------------------------------------------------------------------
  struct MoverFilter;
  struct MoverSweep;
  struct MoverContacts;
  struct MoveResult;
  // Sweeps the mover's capsule `dist` along `dir` (probing `skin` further) and moves `pos` as far as
  // it may go while keeping `skin` from what it meets; `backOff` lets it step back to restore the gap.
  MoveResult MoveAlong(const MoverFilter& f, const btConvexShape& shape, Vec3& pos, Vec3 dir, float dist, float skin,
                       bool backOff);
  uint32_t Move(CapsuleMover& m, ColliderEntry& e, Vec3 delta);
};

}  // namespace engine
