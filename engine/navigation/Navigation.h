#pragma once
// Navigation queries of the current host's navigation mesh, and the records they return.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Node;

/// A point found on the navigation mesh.
struct NavHit {
  Vec3 position;       ///< on the mesh, world metres
  float distance = 0;  ///< from the query point, metres
  bool hit = false;
};

enum class NavPathStatus : uint8_t {
  Complete,  ///< reaches the destination
  Partial,   ///< ends at the reachable point nearest to it
  Invalid,   ///< no path (no mesh, or a point off the mesh)
};

/// A path as the corners of the straight line an agent follows.
struct NavPath {
  std::vector<Vec3> corners;  ///< world metres, start first
  NavPathStatus status = NavPathStatus::Invalid;
  /// Sum of the segment lengths, metres.
  float Length() const;
};

/// An off-mesh link an agent stands on.
struct NavLinkData {
  Vec3 start;            ///< where the crossing starts (the agent's side), world metres
  Vec3 end;              ///< where it lands
  Ref<Node> owner;       ///< the node of the OffMeshLink (absent once it is destroyed)
  bool valid = false;
};

struct Navigation {
  /// Nearest point of the mesh within `maxDistance` metres of `position`.
  static bool SamplePosition(Vec3 position, float maxDistance, NavHit& out);
  /// The path an agent would follow from `from` to `to` (both snapped to the mesh within 2 m).
  static bool CalculatePath(Vec3 from, Vec3 to, NavPath& out);
  /// Bakes the mesh again from the loaded scenes' static geometry and links (scenes bake on load).
  static bool Bake();
};

}  // namespace engine
