#pragma once
// Collider: the base of the shapes the physics world knows (box, sphere, capsule, triangle mesh and the
// capsule mover). A collider takes part in the world while it is active and enabled: it registers in
// OnEnable and leaves in OnDisable, so templates (which never run) are never in the world. A collider
// belongs to the nearest rigid body on its node or above it; without one it is static geometry that
// follows its node's transform.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct TriangleMesh;

/// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;   ///< metres
  Vec3 extents;  ///< half the size, metres

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  /// True when the point is inside or on the box.
  bool Contains(Vec3 point) const;
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  /// Grows the box to take in the point.
  void Encapsulate(Vec3 point);
  /// A box from its corners.
  static Bounds FromMinMax(Vec3 min, Vec3 max);
};

/// A collider's shape in its node's local space, before the node's scale.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;                               ///< offset from the node, local metres
  Vec3 size{1, 1, 1};                        ///< box edges, local metres
  float radius = 0.5f;                       ///< sphere and capsule, local metres
  float height = 2.0f;                       ///< capsule, end to end, local metres
  int direction = 1;                         ///< capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const TriangleMesh> mesh;  ///< mesh colliders
  bool convex = false;                       ///< mesh: use its convex hull (may then move with a body)
  bool upright = false;                      ///< capsule stays vertical whatever the node's rotation

  bool operator==(const ColliderShape&) const = default;
  /// Exactly the same numbers (== allows for rounding; the physics sync must not).
  bool SameAs(const ColliderShape& o) const {
    auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return kind == o.kind && same(center, o.center) && same(size, o.size) && radius == o.radius &&
           height == o.height && direction == o.direction && mesh == o.mesh && convex == o.convex &&
           upright == o.upright;
  }
};

namespace detail {
struct ColliderEntry;
struct BodyEntry;
/// A component's record in the physics world. A copied component starts unregistered.
template <typename Entry>
struct PhysicsLink {
  PhysicsWorld* world = nullptr;
  Entry* entry = nullptr;
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
  void Reset() {
    world = nullptr;
    entry = nullptr;
  }
};
}  // namespace detail

class Collider : public Component {
 public:
  static constexpr std::string_view StaticTypeName = "Collider";

  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  // The settings the world builds a shape from are written through setters: each write tells the
  // collider's record, so a sync reads the settings of only those that were written since the last.

  /// Overlaps are reported as trigger events and nothing is pushed.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Shape offset from the node, local metres (meshes ignore it).
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 localMetres);
  bool navigationStatic = false;  ///< part of the static geometry navigation meshes are baked from

  /// The shape as the world builds it.
  virtual ColliderShape Shape() const = 0;

  /// The rigid body this collider moves with (nearest live one on its node or a parent), or nullptr.
  RigidBody* attachedRigidBody() const;
  /// World-space box around the shape, from the node's current transform.
  Bounds bounds() const;
  /// Point of the shape nearest to `worldPoint` (the point itself when inside); meshes use their surface.
  Vec3 ClosestPoint(Vec3 worldPoint) const;
  /// True when the point is strictly inside the solid (meshes have no inside).
  bool ContainsPoint(Vec3 worldPoint) const;
  /// True while the collider takes part in the physics world.
  bool isRegistered() const { return link_.entry != nullptr; }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  /// Writes a shape setting and tells the world, which reads the shape again at its next sync.
  template <typename T>
  void WriteSetting(T& field, const T& value) {
    field = value;
    SettingsChanged();
  }

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  bool isTrigger_ = false;
  Vec3 center_;
  detail::PhysicsLink<detail::ColliderEntry> link_;
};

}  // namespace engine
