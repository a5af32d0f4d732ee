#pragma once
// The physics world's records of its colliders, bodies and library objects. Only the physics sources
// include this (it brings in the library's headers).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {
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

/// One registered collider.
struct ColliderEntry {
  Collider* collider = nullptr;
  uint64_t serial = 0;           // registration order: sorts results and events
  ObjectEntry* object = nullptr; // the library object holding its shape
  int child = -1;                // index in its body's compound, -1 when it has its own object
  BodyEntry* body = nullptr;     // the rigid body it moves with
  WorldShape geometry;           // as of the last sync
  int layer = 0;
  bool trigger = false;
  bool mover = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> meshBase;               // unscaled mesh under a scaled shape
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::shared_ptr<const TriangleMesh> meshKeep;             // the vertices the library reads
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
};

/// One registered rigid body.
struct BodyEntry {
  RigidBody* rb = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btRigidBody> rigid;
  ObjectEntry object;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> followers;  // its triggers and meshes, which have their own objects
  bool compoundDirty = false;
  bool kinematic = false;
  bool inWorld = false;
  float mass = -1, drag = -1, angularDrag = -1;
  bool useGravity = true;
  uint32_t constraints = 0xFFFFFFFFu;
  Vec3 appliedGravity{0, 1e9f, 0};
  float appliedStep = -1;
  Vec3 writtenPosition;  // node pose as last written or read, to notice the game moving the node
  Quat writtenRotation;
  Vec3 preStepVelocity;
};

inline ObjectEntry* EntryOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
