#pragma once
// The physics world's records of its colliders, bodies and library objects. Only the physics sources
// include this (it brings in the library's headers).
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {
class Node;
class RigidBody;
}

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vec3 p, Quat q) { return btTransform(ToBt(q.Normalized()), ToBt(p)); }

struct ObjectEntry;
struct BodyEntry;

/// Storage for the records a sync walks: records of one kind are handed out from large blocks, so
/// records registered together (a character's colliders, a crowd's bodies) lie side by side and a
/// walk in registration order reads memory in order. Freed places are reused; blocks are kept.
void* AllocateRecord(size_t bytes, size_t kind);
void FreeRecord(void* p, size_t kind);

/// Gives a record type the block storage above.
template <size_t Kind>
struct RecordStorage {
  static void* operator new(size_t bytes, std::align_val_t) { return AllocateRecord(bytes, Kind); }
  static void* operator new(size_t bytes) { return AllocateRecord(bytes, Kind); }
  static void operator delete(void* p, std::align_val_t) { FreeRecord(p, Kind); }
  static void operator delete(void* p) { FreeRecord(p, Kind); }
};

/// One registered collider. The fields a sync reads on every pass come first, close together.
struct alignas(64) ColliderEntry : RecordStorage<0> {
  Collider* collider = nullptr;
  const Node* node = nullptr;    // the collider's node
  BodyEntry* body = nullptr;     // the rigid body it moves with
  int child = -1;                // index in its body's compound, -1 when it has its own object
  int layer = 0;
  bool trigger = false;
  bool mover = false;
  // What the last sync read: while the node's pose, the shape fields, the layer and the trigger flag
  // (and for a compound child its body's pose) are the same, a sync has nothing to do.
  bool synced = false;
  bool changed = false;          // a setting was written since the last sync read them
  uint64_t nodeVersion = 0;      // its node's change count when `pose` was taken (0: never)
  uint64_t bodyVersion = 0;      // its body's poseVersion when its world shape was last placed (0: unknown)
  Vec3 bodyScale;                // its body's world scale
  ColliderShape fields;
  NodePose local;                // the node's local values
  NodePose pose;                 // the node's world pose
  uint64_t serial = 0;           // registration order: sorts results and events
  uint64_t idKey = 0;            // its collider's object id, as ignored pairs are keyed
  size_t slot = 0;               // its place in the world's list of colliders
  ObjectEntry* object = nullptr; // the library object holding its shape
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> meshBase;               // unscaled mesh under a scaled shape
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::shared_ptr<const TriangleMesh> meshKeep;             // the vertices the library reads

  /// Its world shape as of the last sync. A compound child that only moved with its body has its
  /// pose taken but its shape placed when something reads it.
  const WorldShape& Geometry() const {
    if (worldShapeStale) {
      worldShape = ComputeWorldShape(fields, pose);
      worldShapeStale = false;
    }
    return worldShape;
  }
  void SetGeometry(const WorldShape& g) {
    worldShape = g;
    worldShapeStale = false;
  }
  /// `pose` (and `fields`) changed: the world shape follows them when next read.
  void PlaceLater() { worldShapeStale = true; }

 private:
  mutable WorldShape worldShape;
  mutable bool worldShapeStale = false;
};

/// One library collision object: a collider's own (static geometry, triggers, meshes, movers) or a
/// rigid body's (its solid colliders as children of a compound).
struct ObjectEntry {
  btCollisionObject* object = nullptr;
  std::unique_ptr<btCollisionObject> owned;  // null for a body's object (the body owns its btRigidBody)
  BodyEntry* body = nullptr;                 // the rigid body it moves with (itself for a body's object)
  bool isBody = false;
  bool trigger = false;
  bool mover = false;
  bool hasShape = true;
  uint32_t layerBits = 0;    // layers of its colliders
  uint32_t collideMask = 0;  // layers its colliders collide with
  std::vector<ColliderEntry*> colliders;  // one for an own object; the compound's children in order
  size_t slot = 0;                        // its place in the world's list of own objects
};

/// One registered rigid body. Each sync pass, and each step's walks over the bodies, read only the
/// first cache line of a still body's record: its node's change count and the marks that say whether
/// anything else must be looked at.
struct alignas(64) BodyEntry : RecordStorage<1> {
  const Node* node = nullptr;   // the body's node
  uint64_t nodeVersion = 0;     // its node's change count when `pose` was taken (0: never)
  uint64_t posePass = 0;        // the sync that read it
  uint64_t poseVersion = 0;     // bumped whenever a sync finds the node moved
  uint64_t writtenVersion = 0;  // its node's change count when its pose was the one written (0: unknown)
  float appliedStep = -1;
  uint32_t gravityCount = 0;    // the world's gravity changes its last full sync had seen
  uint8_t nodeLayer = 0;        // its node's layer when `nodeVersion` was read
  // A setting was written or a force added since the last step's sync read them; until then the
  // settings are those below and nothing is pending.
  bool changed = false;
  bool kinematic = false;
  bool shaped = false;          // it has solid colliders (its object's hasShape)
  bool poseStale = false;       // a kinematic body without a collider: its pose was not brought in
  bool aabbDirty = false;       // a compound child moved: the box around the body must be redone
  bool useGravity = true;
  bool inWorld = false;
  // For the step's save of kinematic state: written since the last save, and the last save saw the
  // same pose at both ends (so the velocities it left hold until the body is written again).
  bool kinematicMoved = true;
  bool kinematicSettled = false;
  bool kinematicSkipped = false;  // the last step's save left it as it was

  RigidBody* rb = nullptr;
  NodePose pose;          // node pose as read at the start of the current (or last) sync
  Vec3 writtenPosition;   // node pose as last written or read, to notice the game moving the node
  Quat writtenRotation;
  uint64_t duePass = 0;   // the sync whose list of bodies to bring in holds it
  float mass = -1, drag = -1, angularDrag = -1;
  uint32_t constraints = 0xFFFFFFFFu;
  Vec3 appliedGravity{0, 1e9f, 0};
  Vec3 preStepVelocity;
  uint64_t serial = 0;
  std::unique_ptr<btRigidBody> rigid;
  ObjectEntry object;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> followers;  // its triggers and meshes, which have their own objects
  size_t slot = 0;                        // its place in the world's list of bodies
};

/// Records in the order they were made. Taking one out leaves a hole that walks step over (at the
/// cost of a test), and the holes are closed by Compact once they are a quarter of the list, so a
/// scene that unloads thousands of records pays about one walk for all of them instead of one for
/// each. A record knows its place (`slot`).
template <typename Entry>
class RecordList {
  using Items = std::vector<std::unique_ptr<Entry>>;

 public:
  /// Walks the records left, skipping holes; the element is the owning pointer.
  class iterator {
   public:
    iterator(typename Items::const_iterator at, typename Items::const_iterator end) : at_(at), end_(end) { Skip(); }
    const std::unique_ptr<Entry>& operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return at_ != o.at_; }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !*at_) ++at_;
    }
    typename Items::const_iterator at_, end_;
  };

  iterator begin() const { return {items_.begin(), items_.end()}; }
  iterator end() const { return {items_.end(), items_.end()}; }
  size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

  Entry& Add(std::unique_ptr<Entry> e) {
    e->slot = items_.size();
    items_.push_back(std::move(e));
    return *items_.back();
  }
  /// Takes the record out of the list; the caller decides when it goes.
  std::unique_ptr<Entry> Take(Entry& e) {
    std::unique_ptr<Entry> owned = std::move(items_[e.slot]);
    ++holes_;
    return owned;
  }
  /// Closes the holes once there are enough of them, keeping the order. Not during a walk.
  void Compact() {
    if (holes_ == 0 || holes_ * 4 < items_.size()) return;
    size_t kept = 0;
    for (auto& e : items_) {
      if (!e) continue;
      e->slot = kept;
      items_[kept++] = std::move(e);
    }
    items_.resize(kept);
    holes_ = 0;
  }

 private:
  Items items_;
  size_t holes_ = 0;
};

inline ObjectEntry* EntryOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
