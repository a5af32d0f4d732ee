#pragma once
// Position, rotation and scale of a node relative to its parent, and the world pose composed from them.
// The world pose is kept: a change of the local values (or of the parent) marks the transform and
// every one below it stale, and the next read composes it again from the parent's kept pose. The
// arithmetic is the same as composing the whole chain on every read, so the results are bit for bit
// the same.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Node;

class Transform {
 public:
  explicit Transform(Node& owner) : node_(&owner) {}

  /// Metres, in the parent's space.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& position);
  /// Relative to the parent.
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& rotation);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& scale);

  Node& node() const { return *node_; }
  /// The parent's transform, or nullptr at the root.
  Transform* parent() const;

  /// Counts the changes of the world pose (position, rotation or lossy scale). It moves when a read
  /// finds the pose different (in any bit) from the one it last composed, so writing the value already
  /// held, or moving away and back between two reads, leaves it where it is. A reader that keeps the
  /// value it saw knows the pose is exactly as it last read it while the count still matches.
  uint64_t version() const {
    Refresh();
    return version_;
  }

  Vec3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(const Vec3& world);
  Quat rotation() const {
    Refresh();
    return worldRotation_;
  }
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
  /// Degrees, each in [0, 360).
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 lossyScale() const {
    Refresh();
    return worldScale_;
  }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  /// Turns the transform so its forward axis points along `direction`.
  void SetForward(const Vec3& direction) { SetRotation(Quat::LookRotation(direction)); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Quat::Inverse(rotation()) * world; }
  Vec3 TransformVector(const Vec3& local) const;
  Mat4 localToWorldMatrix() const;

  /// Moves by `delta`, in local axes unless `worldSpace`.
  void Translate(const Vec3& delta, bool worldSpace = false);
  /// Rotates by Euler degrees, about local axes unless `worldSpace`.
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::Up());

 private:
  friend class Node;
  /// The node moved under another parent: its kept pose, and those below it, are stale.
  void ParentChanged() { Invalidate(); }
  void Invalidate();
  /// Composes the world pose again when it is stale (the parent's first).
  void Refresh() const {
    if (stale_) Compose();
  }
  void Compose() const;

  Node* node_;
  // Below a stale transform every transform is stale too, so marking a subtree stops at the first one
  // already marked.
  mutable bool stale_ = true;
  mutable uint64_t version_ = 1;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
