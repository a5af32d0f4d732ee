#pragma once
// A box collider: `size` edges centred on `center`, turned with its node.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  /// Edge lengths, local metres.
  Vec3 size() const { return size_; }
  void SetSize(Vec3 localMetres) { WriteSetting(size_, localMetres); }

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
  }

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
