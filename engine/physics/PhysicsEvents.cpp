/*
 * Turns the contact manifolds Bullet holds after a step into trigger and contact hooks on game
 * components. CollectAndDispatch takes the touches merged per collider pair, compares them with
 * the pairs remembered from earlier steps, and queues events. The pair map is brought up to date
 * before the first hook of the step runs, because a hook may destroy or unregister colliders;
 * delivery therefore checks references and pairs again as it goes. A pair's toA and toB record
 * which side was told of a begin, and they decide who hears the stays and the end.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace detail;

namespace {

// A solid contact counts as begun once the shapes are this close (metres); it then lasts while the
// library keeps any contact point between them, so resting contacts do not flicker.
constexpr float kContactBegin = 0.001f;

}  // namespace

// Holds one contact point at first, then the sum for a pair. Merging adds up impulse and count and
// keeps the smallest distance, while point and normal stay those of the pair's first point. The
// normal points toward a.
struct PhysicsWorld::Impl::Touch {
  uint64_t keyA, keyB;  // the colliders' serials, a's the smaller
  ColliderEntry* a;
  ColliderEntry* b;
  bool trigger;
  float minDistance;
  Vec3 point, normal, impulse;
  int count;
};

const std::vector<PhysicsWorld::Impl::Touch>& PhysicsWorld::Impl::GatherTouches() {
  // The lists keep their room from step to step; each is used up before any game code runs.
  static thread_local std::vector<Touch> touches, merged;
  touches.clear();
  merged.clear();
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
      // Triggers need real overlap. Solid points with a gap are kept, since they hold an already
      // begun contact open; whether they may begin one is decided in CollectAndDispatch.
      if (trigger && d > 0) continue;
      if (!PairAllowed(*a, *b)) continue;
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // toward body 0 (a)
      Vec3 impulse = normal * pt.getAppliedImpulse();
      Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      // Ordering by serial gives a pair one key whichever object the library lists first. Serials
      // 9 and 4 become a = 4, b = 9, and the normal is flipped so that it still points toward a.
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
        impulse = -impulse;
      }
      touches.push_back({a->serial, b->serial, a, b, trigger, d, point, normal, impulse, 1});
    }
  }
  // Merged per pair of colliders, in the order of their serials; a pair's points are taken in the
  // order the library gave them. The points of one pair mostly come one after another (one manifold
  // each), so runs of them are ordered rather than the points themselves.
  struct Run {
    uint64_t keyA, keyB;
    size_t begin, end;
  };
  static thread_local std::vector<Run> runs;
  runs.clear();
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    // Pairs in the order P P Q P give the runs [0, 2), [2, 3) and [3, 4); the two P runs meet
    // again after the sort.
    if (!runs.empty() && runs.back().keyA == t.keyA && runs.back().keyB == t.keyB) {
      runs.back().end = i + 1;
    } else {
      runs.push_back({t.keyA, t.keyB, i, i + 1});
    }
  }
  // Must be stable: equal keys keep the library's order, which settles whose point and normal
  // stand for the pair.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  });
  for (const Run& r : runs) {
    size_t i = r.begin;
    // Only a new pair uses up its first touch here. For a further run of the same pair i stays at
    // the run's start, so the loop below adds that touch as well.
    if (merged.empty() || merged.back().keyA != r.keyA || merged.back().keyB != r.keyB) merged.push_back(touches[i++]);
    Touch& m = merged.back();
    for (; i < r.end; ++i) {
      const Touch& t = touches[i];
      m.impulse += t.impulse;
      m.minDistance = std::min(m.minDistance, t.minDistance);
      ++m.count;
    }
  }
  return merged;
}

void PhysicsWorld::Impl::CollectAndDispatch() {
  const std::vector<Touch>& touches = GatherTouches();
  // Pairs touched in this step are stamped with the new number; those with an older stamp after
  // the loop are over.
  ++stepIndex;
  std::vector<Event> ends, events;
  for (const Touch& t : touches) {
    PairKey key{t.keyA, t.keyB};
    auto it = pairs.find(key);
    // A pair that switched between trigger and solid ends as the old kind and begins as the new
    // one. Solid pairs have no end hook, so they go silently.
    if (it != pairs.end() && it->second.trigger != t.trigger) {
      if (it->second.trigger) ends.push_back(EndEvent(key, it->second));
      pairs.erase(it);
      it = pairs.end();
    }
    if (it == pairs.end()) {
      // Not remembered, so the pair is tested afresh next step. A gap of 0.004 m does not begin a
      // contact, but it keeps one that has already begun.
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
      // A lasting solid contact is only stamped, so OnContactBegin comes once per contact.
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
  // Hooks run below may append new departures through EndPairsOf; those wait here for the next
  // step.
  departed.clear();
  Dispatch(left);
  Dispatch(ends);
  Dispatch(events);
}

PhysicsWorld::Impl::Event PhysicsWorld::Impl::MakeEvent(EventKind kind, PairKey key, Ref<Collider> a, Ref<Collider> b) {
  Event e;
  e.kind = kind;
  e.key = key;
  e.a = a;
  e.b = b;
  return e;
}

PhysicsWorld::Impl::Event PhysicsWorld::Impl::EndEvent(PairKey key, const PairState& s) {
  Event e = MakeEvent(EventKind::End, key, s.a, s.b);
  e.toA = s.toA;
  e.toB = s.toB;
  return e;
}

// Forgets the pairs that involve this collider. Ends are queued in departed rather than delivered
// on the spot, and only for trigger pairs where some side heard the begin. Without announce, or
// with events suppressed, the pairs vanish unannounced.
void PhysicsWorld::Impl::EndPairsOf(const ColliderEntry& e, bool announce) {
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

bool PhysicsWorld::Impl::Live(Collider* c) { return c && c->link_.entry; }

void PhysicsWorld::Impl::Dispatch(const std::vector<Event>& events) {
  for (const Event& ev : events) {
    switch (ev.kind) {
      case EventKind::End: {
        // Live is not asked for here: a collider that was merely unregistered still gets its end.
        // The references are tested again for the second side because the first hook may have
        // destroyed either collider.
        if (ev.toA && ev.a && ev.b) Deliver(*ev.a.Get(), ev.b, ev.kind, nullptr);
        if (ev.toB && ev.a && ev.b) Deliver(*ev.b.Get(), ev.a, ev.kind, nullptr);
        break;
      }
      case EventKind::Begin:
      case EventKind::Stay: {
        bool begin = ev.kind == EventKind::Begin;
        for (int side = 0; side < 2; ++side) {
          // Looked up for each side, since the first side's hook may have erased the pair.
          auto it = pairs.find(ev.key);
          Collider* a = ev.a.Get();
          Collider* b = ev.b.Get();
          if (it == pairs.end() || !Live(a) || !Live(b)) {
            // A begin that reached nobody is forgotten, so no end follows and a later touch can
            // begin again.
            if (begin && it != pairs.end() && !it->second.toA && !it->second.toB) pairs.erase(it);
            break;
          }
          bool& told = side == 0 ? it->second.toA : it->second.toB;
          // Marked before the hook runs: if the hook removes a collider, EndPairsOf already sees
          // this side as told and queues its end.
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
          // The stored normal points toward a, so flipping it for b makes it point toward the
          // receiver on both sides.
          c.normal = side == 0 ? ev.normal : -ev.normal;
          c.impulse = side == 0 ? ev.impulse : -ev.impulse;
          // Seen from the receiver: moving at 2 m/s along x into something still gives -2 along x.
          c.relativeVelocity = VelocityOf(other) - VelocityOf(me);
          c.pointCount = ev.count;
          Deliver(me, Ref<Collider>(&other), ev.kind, &c);
        }
        break;
      }
    }
  }
}

Vec3 PhysicsWorld::Impl::VelocityOf(const Collider& c) const {
  ColliderEntry* e = c.link_.entry;
  // Uses the velocity stored in the body's record. Without a body, a capsule mover reports its own
  // velocity and other colliders count as still.
  if (e && e->body) return e->body->preStepVelocity;
  if (auto* m = dynamic_cast<const CapsuleMover*>(&c)) return m->velocity();
  return {};
}

void PhysicsWorld::Impl::Deliver(Collider& self, const Ref<Collider>& other, EventKind kind, const Contact* contact) {
  Node* nodes[2] = {&self.node(), nullptr};
  // The body's node is added only when it differs from the collider's, otherwise its components
  // would be called twice.
  if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->node() != &self.node()) nodes[1] = &rb->node();
  for (Node* node : nodes) {
    if (!node || !node->activeInHierarchy()) continue;
    std::vector<Component*> found;
    node->GetComponents(found);
    // Held as references because a hook may destroy components later in the list, which then read
    // as null and are skipped.
    std::vector<Ref<Component>> receivers(found.begin(), found.end());
    for (auto& r : receivers) {
      Component* c = r.Get();
      Collider* o = other.Get();
      // Without the other collider there is nothing to pass on, so delivery stops for the
      // remaining receivers and nodes too.
      if (!o) return;
      if (!c) continue;
      const char* hook = "OnTriggerBegin";
      const std::string_view type = c->TypeName();  // the hook may destroy the component
      // An exception is reported under the type and hook name, and the remaining receivers still
      // get their call.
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

}  // namespace engine
