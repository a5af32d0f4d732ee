#pragma once
// Position, rotation and scale of a node relative to its parent. World values are composed from the
// parent chain on each read, so setting a local value never leaves a stale cache behind.
#include "engine/Math.h"

namespace engine {

class Node;

class Transform {
 public:
  explicit Transform(Node& owner) : node_(&owner) {}

  Vec3 localPosition;                 ///< metres, in the parent's space
  Quat localRotation;                 ///< relative to the parent
  Vec3 localScale{1.0f, 1.0f, 1.0f};

  Node& node() const { return *node_; }
  /// The parent's transform, or nullptr at the root.
  Transform* parent() const;

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
  /// Degrees, each in [0, 360).
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { localRotation = Quat::Euler(degrees); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 lossyScale() const;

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
  Node* node_;
};

}  // namespace engine
