/*
 * Passes the static queries and settings on to the world that PhysicsWorld::Current() returns,
 * which is looked up again for each call, so nothing is kept here between calls. Ray and Segment
 * overloads without a RayHit hand the world a null hit pointer. The segment forms first turn their
 * two points into a ray with a length limit, and the pair-ignoring calls screen out null colliders
 * before the world is reached.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Current(); }
}  // namespace

bool Physics::Ray(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return World().Ray(origin, direction, &hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Ray(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return World().Ray(origin, direction, nullptr, maxDistance, layerMask, hitTriggers);
}

int Physics::RayAll(Vec3 origin, Vec3 direction, std::span<RayHit> out, float maxDistance, uint32_t layerMask,
                    bool hitTriggers) {
  return World().RayAll(origin, direction, out, maxDistance, layerMask, hitTriggers);
}

bool Physics::Segment(Vec3 start, Vec3 end, RayHit& hit, uint32_t layerMask, bool hitTriggers) {
  // The direction goes on unnormalised and the limit carries the distance: from (0, 0, 0) to (3,
  // 0, 4) the ray runs along (3, 0, 4) for at most 5 metres. Two equal points give length 0, which
  // returns false without asking the world and leaves hit as it was.
  float length = (end - start).Magnitude();
  return length > 0 && World().Ray(start, end - start, &hit, length, layerMask, hitTriggers);
}

bool Physics::Segment(Vec3 start, Vec3 end, uint32_t layerMask, bool hitTriggers) {
  float length = (end - start).Magnitude();
  return length > 0 && World().Ray(start, end - start, nullptr, length, layerMask, hitTriggers);
}

bool Physics::SphereSweep(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask,
                          bool hitTriggers) {
  return World().SphereSweep(origin, radius, direction, &hit, maxDistance, layerMask, hitTriggers);
}

int Physics::SphereSweepAll(Vec3 origin, float radius, Vec3 direction, std::span<RayHit> out, float maxDistance,
                            uint32_t layerMask, bool hitTriggers) {
  return World().SphereSweepAll(origin, radius, direction, out, maxDistance, layerMask, hitTriggers);
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask, bool hitTriggers) {
  return World().OverlapSphere(center, radius, out, layerMask, hitTriggers);
}

bool Physics::AnyOverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
  return World().AnyOverlapSphere(center, radius, layerMask, hitTriggers);
}

void Physics::SetLayerCollision(int a, int b, bool collide) { World().SetLayerCollision(a, b, collide); }
bool Physics::LayerCollision(int a, int b) { return World().LayerCollision(a, b); }

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  // The world takes references, so null must stop here; a collider paired with itself is dropped
  // too.
  if (!a || !b || a == b) return;
  World().IgnoreCollision(*a, *b, ignore);
}

bool Physics::IsIgnoringCollision(const Collider* a, const Collider* b) {
  // A null on either side answers false.
  return a && b && World().IsIgnoringCollision(*a, *b);
}

Vec3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(Vec3 g) { World().SetGravity(g); }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
