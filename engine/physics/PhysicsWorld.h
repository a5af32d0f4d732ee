#pragma once
// The host's physics world (on Bullet): the colliders and rigid bodies of the running scenes, the layer
// matrix, ignored pairs and gravity. Each fixed step: node poses go into the world (only the colliders
// and bodies whose pose or shape changed since the last sync are touched), the world steps,
// dynamic bodies write their poses back to their nodes, and the trigger and contact events collected
// from the step are handed to components afterwards (never during the step, so a callback may destroy
// or disable colliders). Game code uses the static Physics queries; components register themselves.
//
// Trigger bookkeeping is per collider pair: OnTriggerBegin when a pair starts overlapping, OnTriggerStay
// every step it still does, OnTriggerEnd when it stops. A collider disabled, or whose node is switched
// off, while inside ends its pairs: OnTriggerEnd reaches the other side (and the leaving side while its
// node is active) after the next step, never inside the call that took the collider away. A collider
// destroyed before that step ends its pairs without a callback (there is no collider left to name).
// Events reach every component of the collider's node, and of its rigid body's node
// when that is another node, while the node is active (disabled components included, so a callback can
// re-enable a component). Static geometry (colliders without a rigid body) never triggers or touches
// other static geometry; a trigger needs a rigid body or a capsule mover on one side, a contact a
// dynamic body.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class RigidBody;
class CapsuleMover;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The current host's world.
  static PhysicsWorld& Current();

  void FixedStep() override;
  void NodeActivationChanged(Node& node) override;
  void SceneLoaded(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

  // Registration (components call these from OnEnable / OnDisable).
  void AddCollider(Collider& collider);
  /// `announce`: its trigger pairs' sides hear OnTriggerEnd after the next step (not from a destructor).
  void RemoveCollider(Collider& collider, bool announce = true);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);

  // Queries (see Physics.h).
  bool Ray(Vec3 origin, Vec3 direction, RayHit* hit, float maxDistance, uint32_t mask, bool triggers);
  int RayAll(Vec3 origin, Vec3 direction, std::span<RayHit> out, float maxDistance, uint32_t mask, bool triggers);
  bool SphereSweep(Vec3 origin, float radius, Vec3 direction, RayHit* hit, float maxDistance, uint32_t mask,
                   bool triggers);
  int SphereSweepAll(Vec3 origin, float radius, Vec3 direction, std::span<RayHit> out, float maxDistance,
                     uint32_t mask, bool triggers);
  int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t mask, bool triggers);
  bool AnyOverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers);

  /// Moves a capsule mover with sliding (CapsuleMover::Move).
  uint32_t MoveCapsule(CapsuleMover& mover, Vec3 delta);

  // Settings.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayerCollision(int a, int b) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);
  /// Brings node poses (and shape changes) into the world now. Only colliders and bodies whose node
  /// pose, shape fields, layer or trigger flag changed since their last sync are touched; a pose is
  /// read only when its node's change count moved.
  void SyncTransforms();

  /// What the syncs have done so far (tests and benchmarks).
  struct SyncStats {
    uint64_t passes = 0;     ///< syncs of every record (each step's, and SyncTransforms)
    uint64_t posesRead = 0;  ///< colliders and bodies whose node pose a sync read: none in a still world
    uint64_t synced = 0;     ///< colliders and bodies a sync found changed and brought into the world
  };
  SyncStats syncStats() const;

  /// Registered colliders and bodies (tests and benchmarks).
  size_t colliderCount() const;
  size_t bodyCount() const;
  /// Trigger and contact pairs currently tracked.
  size_t pairCount() const;
  /// syncStats().synced.
  uint64_t syncedCount() const { return syncStats().synced; }
  /// The underlying world, for benchmarks that compare our queries with the library's own.
  btDiscreteDynamicsWorld& bulletWorld();

 private:
  struct Impl;
  friend class RigidBody;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
