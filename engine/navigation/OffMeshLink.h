#pragma once
// OffMeshLink: a link placed in the scene between two points of the navigation mesh (a gap, a ledge, a
// fence). The bake turns it into an off-mesh connection; an agent whose path uses it stops at its start
// and reports it (with this node as the owner) until the game calls NavAgent::FinishLink. Other
// components on the same node (the game's link marker) describe how the link is crossed.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Node;

class OffMeshLink : public Component {
  ENGINE_COMPONENT(OffMeshLink)
 public:
  Ref<Node> startPoint;                ///< where the link starts (else the node's point `localStart`)
  Ref<Node> endPoint;                  ///< where it ends (else the node's point `localEnd`)
  Vec3 localStart{0, 0, 0};            ///< local metres, used without a start node
  Vec3 localEnd{0, 0, 1};              ///< local metres, used without an end node
  bool bidirectional = true;           ///< agents may cross it both ways

  /// World position of the start and end, metres.
  Vec3 StartPosition() const;
  Vec3 EndPosition() const;
};

}  // namespace engine
