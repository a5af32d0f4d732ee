#pragma once
// Bullet marks of the first-person kit, kept in a pool: a mark is placed on what a shot hit and
// parented to it, the oldest one being reused when all are out. An object that goes away must hand
// back the marks stuck in it first (ReleaseStuck), or they go with it and the pool shrinks. Arrows
// stuck in an object are released the same way: they fall and can be picked up again.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

struct RayHit;

/// Marks a node as one of the pool's bullet marks.
class KitDecal : public Component {
  ENGINE_COMPONENT(KitDecal)
};

/// An arrow that can stick in what it hits.
class KitArrow : public Component {
  ENGINE_COMPONENT(KitArrow)
 public:
  /// Leaves its parent, falls and can be picked up ("Usable").
  void Release();
};

class KitDecalPool : public Component {
  ENGINE_COMPONENT(KitDecalPool)
 public:
  /// The scene's pool; set when it is created.
  static inline Ref<KitDecalPool> instance;

  Ref<Node> decalTemplate;      ///< copied poolSize times when the pool is created
  int poolSize = 20;
  std::vector<Ref<Node>> decals;  ///< the marks, in use order

  void OnCreate() override;
  /// Puts the next mark at the hit, facing out of the surface, parented to the hit object.
  Node* Place(const RayHit& hit);
  /// Takes a mark back under the pool, switched off.
  void Release(Node& decal);
  /// Marks still alive.
  int LiveCount() const;

  /// Hands back every mark and releases every arrow stuck in `object` (in the scene's pool).
  static void ReleaseStuck(Node& object);

 private:
  size_t next_ = 0;
};

}  // namespace engine
