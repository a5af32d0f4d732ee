#pragma once
// Queries and settings of the current host's physics world. Every query takes a layer mask (default:
// all layers) and whether triggers are hit (default: yes). Queries see the world as of the last physics
// step, plus colliders registered or moved by the physics API since (SyncTransforms() brings in nodes
// moved by hand). A ray or sweep that starts inside a solid collider does not report that collider.
// Results hold plain pointers that are valid until something is destroyed.
#include <cstdint>
#include <span>

#include "engine/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class RigidBody;
class Node;

/// One hit of a ray or sweep.
struct RayHit {
  Collider* collider = nullptr;    ///< the collider hit
  Vec3 point;                      ///< world metres
  Vec3 normal;                     ///< unit surface normal, facing the query's start
  float distance = 0;              ///< metres from the origin along the direction
  RigidBody* rigidBody = nullptr;  ///< the collider's rigid body, or nullptr
  Node* node = nullptr;            ///< the hit transform: the rigid body's node when there is one
  int triangleIndex = -1;          ///< mesh colliders: the triangle hit
};

struct Physics {
  /// Longest ray or sweep in metres; longer (or infinite) ones are cut to the world's extent.
  static constexpr float MaxDistance = Infinity;

  /// Nearest hit along a ray; false when nothing is hit.
  static bool Ray(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = MaxDistance,
                  uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  static bool Ray(Vec3 origin, Vec3 direction, float maxDistance = MaxDistance, uint32_t layerMask = LayerMask::All,
                  bool hitTriggers = true);
  /// Every collider a ray hits (one hit each, nearest first) written into `out`; returns how many.
  static int RayAll(Vec3 origin, Vec3 direction, std::span<RayHit> out, float maxDistance = MaxDistance,
                    uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  /// Nearest hit on the line from `start` to `end`.
  static bool Segment(Vec3 start, Vec3 end, RayHit& hit, uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  static bool Segment(Vec3 start, Vec3 end, uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  /// Nearest hit of a sphere of `radius` moved along a ray; colliders it overlaps at the start are skipped.
  static bool SphereSweep(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance = MaxDistance,
                          uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  /// Every collider the moving sphere hits (nearest first) written into `out`; returns how many.
  static int SphereSweepAll(Vec3 origin, float radius, Vec3 direction, std::span<RayHit> out,
                            float maxDistance = MaxDistance, uint32_t layerMask = LayerMask::All,
                            bool hitTriggers = true);
  /// Colliders overlapping the sphere, in registration order, written into `out`; returns how many were
  /// written (never more than out.size(); the surplus is not reported).
  static int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask = LayerMask::All,
                           bool hitTriggers = true);
  /// True when any collider overlaps the sphere.
  static bool AnyOverlapSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::All,
                               bool hitTriggers = true);

  /// Whether colliders on layers a and b collide and see each other as triggers (default: all do).
  static void SetLayerCollision(int a, int b, bool collide);
  static bool LayerCollision(int a, int b);
  /// Makes two colliders ignore each other (or stop ignoring); they then never touch or trigger.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool IsIgnoringCollision(const Collider* a, const Collider* b);

  /// Gravity, m/s² (default (0, -9.81, 0)).
  static Vec3 gravity();
  static void SetGravity(Vec3 metresPerSecondSquared);
  /// Copies every collider's and kinematic body's node pose into the world now (the step does it too).
  static void SyncTransforms();
};

}  // namespace engine
