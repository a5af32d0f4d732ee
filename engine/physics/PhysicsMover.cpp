/*
 * Moves a capsule by sweeping its shape through the collision world. MoveCapsule turns away
 * inactive movers and tiny moves; Move then pushes the capsule out of overlaps, sweeps it up,
 * sideways and down, and writes the result to the transform and the library object. The sweeps go
 * through MoveAlong, each continuing from the position the last one left. Sweeps and overlap tests
 * share MoverFilter, so they agree on what blocks the capsule.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/CapsuleMover.h"

namespace engine {

using namespace detail;

// Filters in two stages. Accepts judges a whole object by its combined layer bits; AcceptsChild
// then judges the collider actually hit, as a compound can mix layers. Colliders on the mover's
// own node or below it never block it.
struct PhysicsWorld::Impl::MoverFilter {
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

struct PhysicsWorld::Impl::MoverSweep : btCollisionWorld::ConvexResultCallback {
  MoverFilter filter;
  Vec3 normal, point;
  bool hit = false;
  explicit MoverSweep(MoverFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(*ProxyEntry(p)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int triangle = -1;
    ColliderEntry* e = HitEntry(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
    // Returning the unchanged fraction discards the hit, so the sweep can still find something
    // behind a filtered collider.
    if (!e || !filter.AcceptsChild(*e) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
    point = FromBt(r.m_hitPointLocal);
    hit = true;
    return m_closestHitFraction;
  }
};

// Keeps only the deepest overlap instead of adding them up; Move repeats the test to deal with the
// others.
struct PhysicsWorld::Impl::MoverContacts : btCollisionWorld::ContactResultCallback {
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
    // The library may list either object first. The normal points toward body 0, so it is negated
    // when the capsule is second, and push always leads the capsule out: a depth of 0.05 on a
    // floor gives (0, 0.05, 0).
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

struct PhysicsWorld::Impl::MoveResult {
  bool hit = false;
  float travel = 0;
  Vec3 normal, point;
};

// Moves pos along dir, which must have unit length, and stops skin short of a hit. With dist 1 and
// skin 0.05 the probe is 1.05; a hit at fraction 0.4 lies at 0.42, so travel is 0.37.
PhysicsWorld::Impl::MoveResult PhysicsWorld::Impl::MoveAlong(const MoverFilter& f, const btConvexShape& shape, Vec3& pos, Vec3 dir, float dist, float skin,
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
    // With backOff the capsule may retreat to restore its gap: a hit at 0.02 with skin 0.05 gives
    // -0.03, otherwise 0.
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

uint32_t PhysicsWorld::Impl::Move(CapsuleMover& m, ColliderEntry& e, Vec3 delta) {
  SyncFresh();
  SyncCollider(e);
  if (!e.shape) return CollidedNone;
  const auto& shape = static_cast<const btConvexShape&>(*e.shape);
  MoverFilter f{this, &e, &m.node()};
  btCollisionObject* me = e.object->object;
  // Taken before the push out of overlaps, so that push counts in the final displacement and
  // velocity.
  const Vec3 start = e.Geometry().position;
  Vec3 pos = start;
  float skin = std::max(m.skinWidth, 1e-4f);

  // Out of anything the capsule was put inside of.
  for (int i = 0; i < 4; ++i) {
    // The contact test reads the object's own transform, so each pass must place it at the latest
    // position first.
    me->setWorldTransform(MakeTransform(pos, Quat::Identity()));
    MoverContacts cb(f, me);
    world.contactTest(me, cb);
    if (cb.deepest <= 0) break;
    pos += cb.push;
  }

  float rise = std::max(delta.y, 0.0f), fall = std::max(-delta.y, 0.0f);
  Vec3 horizontal{delta.x, 0, delta.z};
  // A purely vertical move gets no step height, so it is not lifted and set down again.
  float stepOffset = horizontal.SqrMagnitude() > 0 ? std::max(m.stepOffset, 0.0f) : 0.0f;
  // The smallest normal y that counts as walkable: a limit of 60 degrees gives 0.5, less a small
  // margin so a slope right at the limit still passes.
  float minWalkableY = std::cos(std::clamp(m.slopeLimit, 0.0f, 90.0f) * Deg2Rad) - 1e-4f;
  float feet = pos.y - e.Geometry().halfSegment - e.Geometry().radius;
  const Vec3 from = pos;

  auto attempt = [&](float stepUp, Vec3& p, bool& climbedTooHigh) {
    uint32_t flags = CollidedNone;
    // Up: the upward part of the move, then the step height, so low steps are passed over. With
    // nothing to rise the sweep could only end where it starts, so it is not made (the position takes
    // the same zero step the sweep would have added).
    MoveResult up;
    if (rise + stepUp > 0) {
      up = MoveAlong(f, shape, p, Vec3::Up(), rise + stepUp, skin, false);
    } else {
      p += Vec3::Up() * 0.0f;
    }
    // Only a blocked upward move counts as a hit above; a ceiling that merely cuts the step lift
    // short does not.
    if (up.hit && rise > 0 && up.travel < rise) flags |= CollidedAbove;
    // The part of the lift owed to the step, which the down sweep takes back. With rise 0.1, step
    // 0.3 and travel 0.25 it is 0.15.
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
        // Flattening a steep normal keeps the slide horizontal, so the capsule cannot be carried
        // up a wall.
        n = Vec3{n.x, 0, n.z}.Normalized();
        if (n == Vec3::Zero()) break;
      }
      // A back-off counts as zero travel; otherwise it would lengthen what is left to move.
      Vec3 left = dir * std::max(0.0f, len - std::max(side.travel, 0.0f));
      remaining = left - n * Vec3::Dot(left, n);
      // Stops once sliding would no longer advance along the requested move, as in a tight corner.
      if (Vec3::Dot(remaining, horizontal) <= 0) break;
    }

    // Down: back over the step, then the downward part; touching ground below makes it grounded.
    MoveResult down = MoveAlong(f, shape, p, Vec3::Down(), stepped + fall, skin, true);
    // MoveAlong probes skin further than asked, so ground is noticed even when there is no fall
    // and no step to take back.
    if (down.hit && down.normal.y > 1e-3f) flags |= CollidedBelow;
    // Landing on something higher than a step above the feet means it was an obstacle, not a step.
    climbedTooHigh = stepped > 0 && down.hit && down.point.y > feet + stepOffset + rise + 1e-3f;
    return flags;
  };
  bool tooHigh = false;
  uint32_t flags = attempt(stepOffset, pos, tooHigh);
  // Starts over from the pushed-out position with no step height. The lift is then zero, so this
  // second result is final.
  if (tooHigh) {
    pos = from;
    flags = attempt(0.0f, pos, tooHigh);
  }

  Vec3 moved = pos - start;
  Transform& t = m.transform();
  // Adds the displacement instead of setting the capsule's position, which keeps any offset
  // between the node and the capsule centre.
  t.SetPosition(t.position() + moved);
  SyncCollider(e);
  // Puts the library object and its bounding box at the new place now, since the overlap passes
  // left it elsewhere and later queries read it.
  me->setWorldTransform(MakeTransform(e.Geometry().position, e.Geometry().rotation));
  world.updateSingleAabb(me);
  float dt = static_cast<float>(engine.clock().deltaTime);
  // The velocity is the distance really covered, not the one asked for; a zero time step gives
  // zero.
  m.velocity_ = dt > 0 ? moved / dt : Vec3::Zero();
  m.flags_ = flags;
  return flags;
}

uint32_t PhysicsWorld::MoveCapsule(CapsuleMover& mover, Vec3 delta) {
  ColliderEntry* e = mover.link_.entry;
  if (!e) {
    Log::Error("Move called on the capsule mover of ", mover.node().Path(), ", which is not active");
    return CollidedNone;
  }
  // A move below the minimum leaves everything as it was and repeats the flags of the last real
  // move.
  if (delta.Magnitude() < mover.minMoveDistance) return mover.flags_;
  return impl_->Move(mover, *e, delta);
}

}  // namespace engine
