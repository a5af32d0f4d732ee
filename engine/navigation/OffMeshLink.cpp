/*
 * Both ends are worked out on each call: a live referenced node gives its position, else the local
 * point follows this node.
 */
#include "engine/navigation/OffMeshLink.h"

#include "engine/Node.h"

namespace engine {

Vec3 OffMeshLink::StartPosition() const {
  if (Node* n = startPoint.Get()) return n->transform.position();
  return transform().TransformPoint(localStart);
}

Vec3 OffMeshLink::EndPosition() const {
  if (Node* n = endPoint.Get()) return n->transform.position();
  return transform().TransformPoint(localEnd);
}

}  // namespace engine
