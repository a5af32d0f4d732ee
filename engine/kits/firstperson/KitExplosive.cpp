/*
 * Turns hit points running out into a blast, and the blast into damage and pushes on what lies
 * within its radius. KitExplosive::Detonate runs the blast, frees stuck marks and arrows, then
 * destroys the node. Another explosive that is reached and runs out of hit points detonates inside
 * the first one's loop, so chains nest.
 */
#include "engine/kits/firstperson/KitExplosive.h"

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitMine.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitProps.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Size of the result buffer, and so the limit on colliders one blast can handle.
constexpr size_t kMaxBlastColliders = 128;

/// Adds `c` to `seen` and returns true the first time (an object with several colliders is hit once).
bool FirstTime(std::vector<const Component*>& seen, const Component* c) {
  for (const Component* s : seen) {
    if (s == c) return false;
  }
  seen.push_back(c);
  return true;
}

}  // namespace

void KitBlast::Detonate(Component& source, Vec3 center) const {
  std::array<Collider*, kMaxBlastColliders> found{};
  const int count = Physics::OverlapSphere(center, radius, found, LayerMask::All, false);
  // Handles, because damage may destroy or create objects as the list is walked.
  std::vector<Ref<Collider>> colliders(found.begin(), found.begin() + count);
  // One list serves receivers of every kind, since they are compared as component pointers. A
  // receiver with several colliders takes the amount worked out for the first one walked.
  std::vector<const Component*> seen;
  for (const Ref<Collider>& ref : colliders) {
    Collider* collider = ref.Get();
    if (!collider) continue;
    KitGame::Current().BlastReached(source, *collider);
    Node& object = collider->node();
    // Measured to the collider's nearest point, so a large object is hit by its near side and not
    // by its origin. With radius 6 and damage 100, a surface 3 m away takes 50.
    const float distance = Vec3::Distance(collider->ClosestPoint(center), center);
    const float amount = damage * Mathf::Clamp01(1.0f - distance / radius);
    // Enemy and player components are looked for up the parents, since a collider may sit on a
    // child; breakables, explosives and mines must be on the collider's own node.
    if (auto* receiver = object.GetComponentInParent<KitDamage>(true); receiver && FirstTime(seen, receiver)) {
      receiver->ApplyDamage(amount, center);
    }
    if (auto* player = object.GetComponentInParent<KitPlayer>(true); player && FirstTime(seen, player)) {
      player->ApplyDamage(amount);
    }
    if (auto* breakable = object.GetComponent<KitBreakable>(); breakable && FirstTime(seen, breakable)) {
      breakable->ApplyDamage(amount);
    }
    // The source is left out here, and for mines below, so a blast does not damage what set it
    // off.
    if (auto* other = object.GetComponent<KitExplosive>(); other && other != &source && FirstTime(seen, other)) {
      other->ApplyDamage(amount);
    }
    if (auto* mine = object.GetComponent<KitMine>(); mine && mine != &source && FirstTime(seen, mine)) {
      mine->ApplyDamage(amount);
    }
    if (RigidBody* body = collider->attachedRigidBody(); body && !body->isKinematic() && FirstTime(seen, body)) {
      body->AddExplosionForce(force, center, radius);
    }
  }
}

void KitExplosive::ApplyDamage(float amount) {
  if (detonated_) return;
  hitPoints -= amount;
  if (hitPoints <= 0) Detonate();
}

void KitExplosive::Detonate() {
  if (detonated_) return;
  // Set before the blast: two explosives within each other's reach would otherwise set each other
  // off without end, as the second one's blast calls ApplyDamage on the first.
  detonated_ = true;
  blast.Detonate(*this, transform().position());
  KitDecalPool::ReleaseStuck(node());
  Destroy(&node());
}

}  // namespace engine
