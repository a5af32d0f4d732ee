/*
 * Keeps a node's local pose and derives its world pose on demand. Local setters store the value
 * and call Invalidate, which marks the subtree stale; a world read calls Refresh, which runs
 * Compose when needed, and that refreshes the parent first. World setters convert into the
 * parent's space and go through the local setters, so they share that marking. Const reads can
 * write the kept fields, so they count as writes when threads share a hierarchy.
 */
#include "engine/Transform.h"

#include <cstring>

#include "engine/Node.h"

namespace engine {

namespace {

// The very same bits: writing the value already held changes nothing, and any other value (a sign of
// zero or a NaN included) is a change.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Transform* Transform::parent() const {
  Node* p = node_->parent();
  return p ? &p->transform : nullptr;
}

void Transform::SetLocalPosition(const Vec3& position) {
  if (SameBits(position, localPosition_)) return;
  localPosition_ = position;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  if (SameBits(rotation, localRotation_)) return;
  localRotation_ = rotation;
  Invalidate();
}

void Transform::SetLocalScale(const Vec3& scale) {
  if (SameBits(scale, localScale_)) return;
  localScale_ = scale;
  Invalidate();
}

void Transform::Invalidate() {
  // Compose refreshes the parent before clearing its own flag, so nothing below a stale transform
  // is fresh and the walk can end here.
  if (stale_) return;
  stale_ = true;
  for (size_t i = 0, n = node_->childCount(); i < n; ++i) node_->child(i)->transform.Invalidate();
}

void Transform::Compose() const {
  Vec3 position = localPosition_, scale = localScale_;
  Quat rotation = localRotation_;
  if (const Transform* p = parent()) {
    p->Refresh();
    // With a parent at (10,0,0), scale 2 and no rotation, local (1,0,0) lands at (12,0,0).
    position = p->worldPosition_ + p->worldRotation_ * Vec3::Scale(p->worldScale_, localPosition_);
    rotation = p->worldRotation_ * localRotation_;
    scale = Vec3::Scale(p->worldScale_, localScale_);
  }
  // Must run before the old pose is overwritten below.
  if (!SameBits(position, worldPosition_) || !SameBits(rotation, worldRotation_) || !SameBits(scale, worldScale_)) {
    ++version_;
  }
  worldPosition_ = position;
  worldRotation_ = rotation;
  worldScale_ = scale;
  stale_ = false;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  const Transform* p = parent();
  // Undoes the parent * local product of Compose, so the parent's inverse goes on the left.
  SetLocalRotation(p ? Quat::Inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rot) {
  SetPosition(world);
  SetRotation(rot);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Refresh();
  return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Refresh();
  Vec3 v = Quat::Inverse(worldRotation_) * (world - worldPosition_);
  const Vec3& s = worldScale_;
  // An axis scaled to zero has no inverse and yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

Vec3 Transform::TransformVector(const Vec3& local) const { return rotation() * Vec3::Scale(lossyScale(), local); }

Mat4 Transform::localToWorldMatrix() const { return Mat4::TRS(position(), rotation(), lossyScale()); }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat q = Quat::Euler(eulerDegrees);
  // World turns multiply from the left, local ones from the right.
  if (worldSpace) {
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 dir = worldTarget - position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace engine
