/*
 * Turns a collider's local shape and its node's pose into a WorldShape, then answers nearest
 * point, inside test and bounds from that alone. ComputeWorldShape folds the node's scale into box
 * extents and radii and leaves them non-negative, which the queries rely on. Meshes keep the
 * signed scale and a plain pointer instead, and MeshVertex transforms a vertex each time it is
 * read. That pointer owns nothing, so something else must keep the mesh alive while the WorldShape
 * is in use.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/physics/MeshCollider.h"

namespace engine::detail {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }
Vec3 UnitAxis(int axis) { return axis == 0 ? Vec3::Right() : (axis == 2 ? Vec3::Forward() : Vec3::Up()); }

// Projects p on the segment and clamps to its ends. With a (0,0,0), b (4,0,0) and p (6,1,0), t is
// 24 / 16 = 1.5, clamped to 1, which gives b.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // A capsule as short as its two caps has a zero-length segment; this keeps the division below
  // from dividing by zero.
  if (len2 <= 0) return a;
  float t = Mathf::Clamp01(Vec3::Dot(p - a, ab) / len2);
  return a + ab * t;
}

}  // namespace

bool WorldShape::SameForm(const WorldShape& o) const {
  return kind == o.kind && Same(halfExtents, o.halfExtents) && radius == o.radius && halfSegment == o.halfSegment &&
         axis == o.axis && Same(scale, o.scale) && mesh == o.mesh && convex == o.convex;
}

Vec3 WorldShape::AxisDirection() const { return rotation * UnitAxis(axis); }

Vec3 WorldShape::MeshVertex(int index) const {
  return position + rotation * Vec3::Scale(mesh->vertices[static_cast<size_t>(index)], scale);
}

WorldShape ComputeWorldShape(const ColliderShape& s, const NodePose& t) {
  WorldShape w;
  w.kind = s.kind;
  Vec3 scale = t.scale;
  Vec3 a = Abs(scale);
  // A point of the node's local space in world space (as Transform::TransformPoint).
  auto toWorld = [&t](Vec3 local) { return t.position + t.rotation * Vec3::Scale(t.scale, local); };
  // Upright shapes drop the node's rotation for their own axes only; toWorld still turns their
  // centre offset with the node.
  w.rotation = s.upright ? Quat::Identity() : t.rotation;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      w.position = toWorld(s.center);
      w.halfExtents = Abs(Vec3::Scale(s.size, a)) * 0.5f;
      break;
    case ColliderShape::Kind::Sphere:
      w.position = toWorld(s.center);
      // The shape stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
      // scale (1,2,3) becomes 1.5.
      w.radius = std::fabs(s.radius) * MaxOf(a);
      break;
    case ColliderShape::Kind::Capsule: {
      w.position = toWorld(s.center);
      w.axis = std::clamp(s.direction, 0, 2);
      float along = a[w.axis];
      // The larger scale of the two axes across the capsule sets its radius.
      float across = std::max(a[(w.axis + 1) % 3], a[(w.axis + 2) % 3]);
      w.radius = std::fabs(s.radius) * across;
      // Half the height is never less than the radius, so halfSegment cannot go negative. Radius
      // 0.5 and height 2 along y at scale (3,1,1) give radius 1.5, half 1.5 and halfSegment 0, a
      // sphere.
      float half = std::max(std::fabs(s.height) * along * 0.5f, w.radius);
      w.halfSegment = half - w.radius;
      break;
    }
    case ColliderShape::Kind::Mesh:
      // The shape's centre is left out for meshes, and the scale keeps its sign so mirrored nodes
      // mirror the vertices.
      w.position = t.position;
      w.scale = scale;
      w.mesh = s.mesh.get();
      w.convex = s.convex;
      break;
  }
  return w;
}

WorldShape ComputeWorldShape(const ColliderShape& s, const Transform& t) { return ComputeWorldShape(s, NodePose::Of(t)); }

WorldShape ComputeWorldShape(const Collider& c) { return ComputeWorldShape(c.Shape(), c.transform()); }

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // Voronoi regions of the triangle, in the usual order: vertices, edges, face.
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // On edge ab, d1 and d3 measure p along ab from each end: d1 = 1 and d3 = -3 put the point a
  // quarter of the way to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = va + vb + vc;
  // A triangle without area can leave all three weights at zero, so a corner is returned instead
  // of dividing.
  if (denom == 0) return a;
  float v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 local = Quat::Inverse(s.rotation) * (p - s.position);
      Vec3 clamped{Mathf::Clamp(local.x, -s.halfExtents.x, s.halfExtents.x),
                   Mathf::Clamp(local.y, -s.halfExtents.y, s.halfExtents.y),
                   Mathf::Clamp(local.z, -s.halfExtents.z, s.halfExtents.z)};
      // An inside point is returned as given, without the rounding of a trip through local space.
      if (clamped.x == local.x && clamped.y == local.y && clamped.z == local.z) return p;
      return s.position + s.rotation * clamped;
    }
    case ColliderShape::Kind::Sphere: {
      Vec3 d = p - s.position;
      float len = d.Magnitude();
      // Also catches p at the exact centre, so the division below never gets a zero length.
      if (len <= s.radius) return p;
      return s.position + d * (s.radius / len);
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 axis = s.AxisDirection() * s.halfSegment;
      Vec3 q = ClosestOnSegment(p, s.position - axis, s.position + axis);
      Vec3 d = p - q;
      float len = d.Magnitude();
      if (len <= s.radius) return p;
      return q + d * (s.radius / len);
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.mesh || s.mesh->indices.size() < 3) return s.position;
      Vec3 best = s.position;
      float bestD = Infinity;
      const auto& idx = s.mesh->indices;
      // Tests every triangle, so the cost grows with the mesh; indices left over after the last
      // full triple are skipped.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 q = ClosestPointOnTriangle(p, s.MeshVertex(idx[i]), s.MeshVertex(idx[i + 1]), s.MeshVertex(idx[i + 2]));
        float d = (q - p).SqrMagnitude();
        if (d < bestD) {
          bestD = d;
          best = q;
        }
      }
      return best;
    }
  }
  return s.position;
}

// The comparisons are strict, so a point on the surface is outside here, though ClosestPoint still
// returns it unchanged.
bool Contains(const WorldShape& s, Vec3 p) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 local = Quat::Inverse(s.rotation) * (p - s.position);
      return std::fabs(local.x) < s.halfExtents.x && std::fabs(local.y) < s.halfExtents.y &&
             std::fabs(local.z) < s.halfExtents.z;
    }
    case ColliderShape::Kind::Sphere: return (p - s.position).SqrMagnitude() < s.radius * s.radius;
    case ColliderShape::Kind::Capsule: {
      Vec3 axis = s.AxisDirection() * s.halfSegment;
      Vec3 q = ClosestOnSegment(p, s.position - axis, s.position + axis);
      return (p - q).SqrMagnitude() < s.radius * s.radius;
    }
    case ColliderShape::Kind::Mesh: return false;
  }
  return false;
}

Bounds BoundsOf(const WorldShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 x = Abs(s.rotation * Vec3::Right()), y = Abs(s.rotation * Vec3::Up()), z = Abs(s.rotation * Vec3::Forward());
      // Sums how far each turned half edge reaches along the world axes: a unit-extent box turned
      // 45 degrees about y reaches about 1.41 on x and z.
      return {s.position, x * s.halfExtents.x + y * s.halfExtents.y + z * s.halfExtents.z};
    }
    case ColliderShape::Kind::Sphere: return {s.position, Vec3::One() * s.radius};
    case ColliderShape::Kind::Capsule:
      // A vertical capsule with halfSegment 0.5 and radius 0.5 gets extents (0.5, 1, 0.5).
      return {s.position, Abs(s.AxisDirection()) * s.halfSegment + Vec3::One() * s.radius};
    case ColliderShape::Kind::Mesh: {
      if (!s.mesh || s.mesh->vertices.empty()) return {s.position, {}};
      Vec3 lo = s.MeshVertex(0), hi = lo;
      // Goes through the transformed vertices, which keeps the box tight under rotation; vertices
      // that no triangle uses count too.
      for (size_t i = 1; i < s.mesh->vertices.size(); ++i) {
        Vec3 v = s.MeshVertex(static_cast<int>(i));
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
      }
      return Bounds::FromMinMax(lo, hi);
    }
  }
  return {s.position, {}};
}

}  // namespace engine::detail
