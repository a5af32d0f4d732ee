/*
 * Hands out marks in turn from a fixed set of nodes and takes them back under the pool's node. A
 * placed mark belongs to the object it hit, so ReleaseStuck has to run before that object is
 * destroyed, as KitExplosive does.
 */
#include "engine/kits/firstperson/KitDecalPool.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void KitArrow::Release() {
  node().SetParent(nullptr, true);
  if (auto* body = GetComponent<RigidBody>()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  node().tag = "Usable";
}

void KitDecalPool::OnCreate() {
  instance = this;
  // A list that is already filled is used as it stands, and no copies are made.
  if (!decals.empty()) return;
  const Node* prototype = decalTemplate.Get();
  if (!prototype) return;
  for (int i = 0; i < poolSize; ++i) {
    Node* decal = Instantiate(*prototype, &node());
    if (!decal->GetComponent<KitDecal>()) decal->AddComponent<KitDecal>();
    decal->SetActive(false);
    decals.emplace_back(decal);
  }
}

Node* KitDecalPool::Place(const RayHit& hit) {
  if (decals.empty() || !hit.collider) return nullptr;
  // The oldest mark is taken; a mark lost with an object is skipped.
  for (size_t tries = 0; tries < decals.size(); ++tries) {
    Node* decal = decals[next_].Get();
    // The turn moves on even past a lost mark, so the next call starts after it.
    next_ = (next_ + 1) % decals.size();
    if (!decal) continue;
    // The mark leaves its former object before it is posed, and joins the new one only once it
    // lies on the surface.
    decal->SetParent(nullptr, false);
    decal->transform.SetPositionAndRotation(hit.point, Quat::LookRotation(hit.normal));
    decal->SetParent(&hit.collider->node(), true);
    decal->SetActive(true);
    return decal;
  }
  return nullptr;
}

void KitDecalPool::Release(Node& decal) {
  decal.SetParent(&node(), true);
  decal.SetActive(false);
}

int KitDecalPool::LiveCount() const {
  int live = 0;
  for (const Ref<Node>& decal : decals) live += decal ? 1 : 0;
  return live;
}

void KitDecalPool::ReleaseStuck(Node& object) {
  std::vector<KitDecal*> marks;
  // All marks are gathered before the first is moved, because releasing one changes the tree being
  // searched.
  object.GetComponentsInChildren(marks, true);
  KitDecalPool* pool = instance.Get();
  for (KitDecal* mark : marks) {
    if (pool) {
      pool->Release(mark->node());
    } else {
      // Without a pool to return to, the mark is still detached and switched off, so it does not
      // go away with the object.
      mark->node().SetParent(nullptr, true);
      mark->node().SetActive(false);
    }
  }
  std::vector<KitArrow*> arrows;
  object.GetComponentsInChildren(arrows, true);
  for (KitArrow* arrow : arrows) arrow->Release();
}

}  // namespace engine
