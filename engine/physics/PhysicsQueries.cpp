/*
 * Answers ray casts, sphere sweeps and sphere overlaps against the Bullet world. The public
 * methods hand the work to RayQuery, SweepQuery or Overlap, which call SyncFresh before they touch
 * the broadphase. Filtering happens twice: Accept judges a whole collision object, then
 * AcceptChild judges the single collider that was hit, since one object may carry several. Ray and
 * sweep callbacks gather hits in a HitSet as fractions of the query's length, so that length is
 * passed back to the caller, which multiplies the two to get metres for Fill. Overlap decides most
 * clear cases from bounding boxes and leaves the rest to Bullet's contact test.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace detail;

namespace {

// Rays and sweeps longer than this are cut to the world's extent, metres.
constexpr float kLongQuery = 1e5f;

}  // namespace

// A hit as the callbacks record it. The fraction runs from 0 at the start of the query to 1 at its
// end, and means nothing without the length the query really used.
struct PhysicsWorld::Impl::RawHit {
  ColliderEntry* entry;
  float fraction;
  Vec3 point, normal;
  int triangle;
};

// Keeps the nearest hit, or the nearest hit of every collider.
struct PhysicsWorld::Impl::HitSet {
  bool all = false;
  bool has = false;
  RawHit best{};
  std::vector<RawHit> hits;  // all hits (only when `all`)
  // Returns the fraction the callback hands back to Bullet as its new search limit. In nearest
  // mode the limit shrinks: after a hit at 0.6, one at 0.8 is refused, and so is a second one at
  // exactly 0.6. In all mode the limit is returned unchanged, because shrinking it would make
  // Bullet drop the colliders farther along.
  float Add(const RawHit& h, float closest) {
    if (!all) {
      if (h.fraction >= closest) return closest;
      best = h;
      has = true;
      return h.fraction;
    }
    // A collider can report several hits, for instance one per triangle. It keeps one place in the
    // list with its smallest fraction: 0.5 followed by 0.3 leaves 0.3.
    for (RawHit& old : hits) {
      if (old.entry == h.entry) {
        if (h.fraction < old.fraction) old = h;
        return closest;
      }
    }
    hits.push_back(h);
    return closest;
  }
  // Equal fractions fall back to the serial, so tied hits come out in a fixed order and not in the
  // order Bullet happened to visit them.
  void Sort() {
    std::sort(hits.begin(), hits.end(), [](const RawHit& x, const RawHit& y) {
      return x.fraction != y.fraction ? x.fraction < y.fraction : x.entry->serial < y.entry->serial;
    });
  }
  bool empty() const { return all ? hits.empty() : !has; }
};

// Bullet asks needsCollision before it tests an object's shape, then calls addSingleResult for
// what the ray meets. The value returned from there becomes the limit for the rest of the ray, so
// a refused hit must return the current fraction untouched.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool triggers;
  Vec3 origin, end;
  HitSet set;
  RayCallback(uint32_t m, bool t, Vec3 o, Vec3 e, bool all) : mask(m), triggers(t), origin(o), end(e) { set.all = all; }
  bool needsCollision(btBroadphaseProxy* p) const override { return Accept(*ProxyEntry(p), mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int triangle = -1;
    ColliderEntry* e = HitEntry(r.m_collisionObject, r.m_localShapeInfo, triangle);
    // A collider that contains the ray's start is passed over, so a ray cast from inside a shape
    // can still reach what lies beyond it.
    if (!e || !AcceptChild(*e, mask, triggers) || Contains(e->Geometry(), origin)) return m_closestHitFraction;
    Vec3 n = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
    // Bullet's ray result carries a fraction but no point, so the point is worked out along the
    // segment. This holds only while origin and end are the same two points given to rayTest.
    Vec3 point = Vec3::LerpUnclamped(origin, end, r.m_hitFraction);
    float before = m_closestHitFraction;
    m_closestHitFraction = set.Add({e, r.m_hitFraction, point, n, triangle}, m_closestHitFraction);
    // The base class's hasHit() looks at m_collisionObject. An unchanged fraction in nearest mode
    // means that Add refused the hit, so the object is then left alone.
    if (m_closestHitFraction != before || set.all) m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
};

// Works like RayCallback, but keeps the sphere's start and radius so that it can leave out
// colliders touched before the sphere has moved.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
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
    if ((ClosestPoint(e->Geometry(), origin) - origin).SqrMagnitude() <= radius * radius) return m_closestHitFraction;
    Vec3 n = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
    // Despite its name, Bullet's m_hitPointLocal is in world space for convex sweeps, so the point
    // is stored without a transform.
    m_closestHitFraction = set.Add({e, r.m_hitFraction, FromBt(r.m_hitPointLocal), n, triangle}, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

// Collects the colliders that touch the probe during contactPairTest. Overlap also adds the ones
// it settles from their boxes straight to found, so both routes share one list without duplicates.
struct PhysicsWorld::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
  uint32_t mask;
  bool triggers;
  const btCollisionObject* probe;
  std::vector<ColliderEntry*> found;
  OverlapCallback(uint32_t m, bool t, const btCollisionObject* p) : mask(m), triggers(t), probe(p) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return Accept(*ProxyEntry(p), mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // A positive distance means the two shapes are still apart; zero, or a negative depth, counts
    // as an overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe may arrive on either side of the pair. The other side's wrapper and its index must
    // be picked together, or the index would be looked up on the wrong object.
    bool first = w0->getCollisionObject() != probe;
    const btCollisionObjectWrapper* w = first ? w0 : w1;
    // BuildShape stores the collider's entry on its shape. If the reported shape carries none, the
    // child index leads to the entry through the object.
    auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer());
    if (!e) e = ColliderOf(EntryOf(w->getCollisionObject()), first ? i0 : i1);
    if (e && AcceptChild(*e, mask, triggers) && std::find(found.begin(), found.end(), e) == found.end()) {
      found.push_back(e);
    }
    return 0;
  }
};

// The coarse test for a whole object. An object without a real shape is refused whatever its
// layers are, and triggers pass only when the caller asks for them.
bool PhysicsWorld::Impl::Accept(const ObjectEntry& o, uint32_t mask, bool triggers) {
  return o.hasShape && (o.layerBits & mask) != 0 && (triggers || !o.trigger);
}

bool PhysicsWorld::Impl::AcceptChild(const ColliderEntry& e, uint32_t mask, bool triggers) {
  return (LayerMask::Bit(e.layer) & mask) != 0 && (triggers || !e.trigger);
}

// Shortens very long queries to the stretch that lies inside the broadphase's box, by clipping the
// line against one pair of planes per axis. The direction must have unit length for the result to
// be in metres. Returns 0 when the line misses the box, which callers take as no hit.
float PhysicsWorld::Impl::QueryLength(Vec3 origin, Vec3 dir, float maxDistance) {
  // Written as a negated comparison so that NaN also ends up here, along with zero and negative
  // distances.
  if (!(maxDistance > 0)) return 0;
  if (maxDistance < kLongQuery) return maxDistance;
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float tEnter = 0, tExit = kLongQuery;
  for (int i = 0; i < 3; ++i) {
    // The box is widened by a metre on each side. With a world from -50 to 50 on x, a ray from x =
    // 0 along +x is cut at 51.
    float o = origin[i], d = dir[i], a = lo[i] - 1.0f, b = hi[i] + 1.0f;
    // A line parallel to these planes never crosses them, and dividing by its near-zero component
    // would be useless: it either stays between them or misses the box altogether.
    if (std::fabs(d) < 1e-12f) {
      if (o < a || o > b) return 0;
      continue;
    }
    float t0 = (a - o) / d, t1 = (b - o) / d;
    // A negative direction meets the upper plane first. From x = 10 along -x with planes at -51
    // and 51, the values 61 and -41 are swapped to -41 and 61.
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return 0;
  }
  return std::min(maxDistance, tExit);
}

// With a rigid body present, the reported node is the body's and not the collider's, so a hit on a
// collider further down the tree still names the body's node.
void PhysicsWorld::Impl::Fill(RayHit& hit, const ColliderEntry& e, Vec3 point, Vec3 normal, float distance, int triangle) const {
  hit.collider = e.collider;
  hit.point = point;
  hit.normal = normal.Normalized();
  hit.distance = distance;
  hit.rigidBody = e.body ? e.body->rb : nullptr;
  hit.node = hit.rigidBody ? &hit.rigidBody->node() : &e.collider->node();
  hit.triangleIndex = triangle;
}

// Sets length to the distance really cast, which may be shorter than maxDistance. A fraction of
// 0.25 over a length of 40 is a hit at 10 metres, whatever the size of the direction passed in.
bool PhysicsWorld::Impl::RayQuery(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool triggers, HitSet& out, bool all,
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

// Follows the same steps as RayQuery, but moves a sphere, and measures length along the path of
// its centre.
bool PhysicsWorld::Impl::SweepQuery(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask, bool triggers,
                                    HitSet& out, bool all, float& length) {
  SyncFresh();
  Vec3 d = direction.Normalized();
  if (d == Vec3::Zero()) return false;
  if (maxDistance < kLongQuery) {
    length = maxDistance;
  } else {
    length = QueryLength(origin, d, maxDistance);
    // QueryLength clips the path of the centre alone. The added radius lets the trailing side of
    // the sphere reach the clipped end too.
    if (length > 0) length += radius;
  }
  if (length <= 0) return false;
  btSphereShape sphere(std::max(radius, 1e-4f));
  // Bullet gets a sphere of at least 0.1 mm, while the callback's start test uses the real radius,
  // floored at zero. The floor matters because that test squares the radius: -2 would otherwise
  // act as 2.
  SweepCallback cb(mask, triggers, origin, std::max(radius, 0.0f), all);
  world.convexSweepTest(&sphere, MakeTransform(origin, Quat::Identity()),
                        MakeTransform(origin + d * length, Quat::Identity()), cb);
  out = std::move(cb.set);
  if (all) out.Sort();
  return !out.empty();
}

namespace {

// Where a shape lies against a sphere, judged from the box around it: wholly outside, wholly inside, or
// near enough to the surface that only the library's exact test can tell.
enum class Reach { Outside, Inside, Unsure };

// Compares squared distances from the centre to the nearest and farthest points of the shape's
// box, summed axis by axis. The box is never smaller than the shape, so a box wholly in or out
// settles the shape as well.
Reach ReachOf(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre, float radius) {
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  // The nearest and farthest points of the box from the centre.
  float near2 = 0, far2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float c = centre[i], a = lo[i], b = hi[i];
    // For a box from -1 to 1 on this axis and a centre at 3, the gap is 2 and the reach is 4. A
    // centre between the two sides has no gap.
    const float gap = c < a ? a - c : (c > b ? c - b : 0.0f);
    const float reach = std::max(std::fabs(c - a), std::fabs(c - b));
    near2 += gap * gap;
    far2 += reach * reach;
  }
  // Well clear of the surface (a centimetre and a little per metre of radius): the library's own
  // tests agree with the box there. A triangle mesh inside is left to the library, which may skip
  // degenerate triangles.
  const float band = 0.01f + 1e-4f * radius;
  // With radius 10 the band is 0.011, so a box is outside when its nearest point is beyond 10.011
  // and inside when its farthest is within 9.989.
  if (near2 > (radius + band) * (radius + band)) return Reach::Outside;
  // The check against the band keeps tiny spheres out: below it, radius - band is negative, and
  // its square would pass for a real distance.
  if (radius > band && far2 < (radius - band) * (radius - band) && !shape.isConcave()) return Reach::Inside;
  return Reach::Unsure;
}

}  // namespace

// The objects the library's own contact test would try: those whose broadphase box meets the probe's.
struct PhysicsWorld::Impl::OverlapCandidates : btBroadphaseAabbCallback {
  const btCollisionObject* probe;
  uint32_t mask;
  bool triggers;
  std::vector<btCollisionObject*> objects;
  OverlapCandidates(const btCollisionObject* p, uint32_t m, bool t) : probe(p), mask(m), triggers(t) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const ObjectEntry* entry = ProxyEntry(proxy);
    if (object != probe && entry && Accept(*entry, mask, triggers)) objects.push_back(object);
    return true;
  }
};

// Returns each touching collider once, ordered by serial.
std::vector<ColliderEntry*> PhysicsWorld::Impl::Overlap(Vec3 center, float radius, uint32_t mask, bool triggers) {
  SyncFresh();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(MakeTransform(center, Quat::Identity()));
  OverlapCallback cb(mask, triggers, &probe);
  // The library's contact test runs its full narrow phase on every object near the sphere, which for a
  // shape deep inside a large sphere is the costliest case of all. Shapes whose box lies wholly inside
  // or outside the sphere are decided from the box; only an object with a shape near the surface goes
  // to the library's exact test, so the answer is the one the library gives.
  btVector3 lo, hi;
  sphere.getAabb(probe.getWorldTransform(), lo, hi);
  OverlapCandidates candidates(&probe, mask, triggers);
  broadphase.aabbTest(lo, hi, candidates);
  const btVector3 centre = probe.getWorldTransform().getOrigin();
  const float r = sphere.getRadius();
  std::vector<ColliderEntry*> inside;
  for (btCollisionObject* object : candidates.objects) {
    const ObjectEntry* o = EntryOf(object);
    const btCollisionShape* shape = object->getCollisionShape();
    bool unsure = false;
    inside.clear();
    // A body's compound is judged child by child, because child i belongs to the collider at place
    // i in the object's list.
    if (o->isBody && shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes() && !unsure; ++i) {
        const Reach reach = ReachOf(*compound->getChildShape(i), object->getWorldTransform() * compound->getChildTransform(i),
                                    centre, r);
        // One doubtful child sends the whole object to the exact test. That test reports the
        // object's other children as well, so those already put in inside are dropped.
        if (reach == Reach::Unsure) unsure = true;
        if (reach == Reach::Inside) {
          if (ColliderEntry* e = ColliderOf(o, i)) inside.push_back(e);
        }
      }
    } else {
      const Reach reach = ReachOf(*shape, object->getWorldTransform(), centre, r);
      unsure = reach == Reach::Unsure;
      if (reach == Reach::Inside && !o->colliders.empty()) inside.push_back(o->colliders.front());
    }
    if (unsure) {
      world.contactPairTest(&probe, object, cb);
      continue;
    }
    for (ColliderEntry* e : inside) {
      // The exact route applies this layer and trigger test in its callback; colliders settled
      // from their box have to pass it here.
      if (AcceptChild(*e, mask, triggers) && std::find(cb.found.begin(), cb.found.end(), e) == cb.found.end()) {
        cb.found.push_back(e);
      }
    }
  }
  // Without the sort, the order would depend on the broadphase walk and on which route found each
  // collider.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
  return std::move(cb.found);
}

// Finds the nearest hit. The hit pointer may be null when only the answer matters, and on a miss
// it is left untouched.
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
  // The hits are already sorted by distance, so a short span keeps the nearest. Five hits and room
  // for three give three, and the return value is 3, not 5.
  size_t n = std::min(out.size(), set.hits.size());
  for (size_t i = 0; i < n; ++i) {
    const auto& h = set.hits[i];
    impl_->Fill(out[i], *h.entry, h.point, h.normal, h.fraction * length, h.triangle);
  }
  return static_cast<int>(n);
}

// The distance reported is how far the centre travels before contact, not the distance from the
// origin to the contact point.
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

// When the span is too small, the colliders with the lowest serials are kept, not the closest, and
// the result counts only those written.
int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t mask, bool triggers) {
  std::vector<ColliderEntry*> found = impl_->Overlap(center, radius, mask, triggers);
  size_t n = std::min(out.size(), found.size());
  for (size_t i = 0; i < n; ++i) out[i] = found[i]->collider;
  return static_cast<int>(n);
}

bool PhysicsWorld::AnyOverlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
  return !impl_->Overlap(center, radius, mask, triggers).empty();
}

}  // namespace engine
