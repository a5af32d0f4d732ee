#pragma once
// One marker of a check-point chain: a trigger volume with a renderer that the player walks into.
// Only the marker after the last one reached is live and lit: each marker switches off the trigger of
// the one it leads to when play begins; reaching a marker lights the next one, arms its trigger, plays
// the pick sound and takes the reached marker away. Reaching a finish point shows what it leads to
// and wins the level.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/rendering/MeshRenderer.h"

class CheckPoint : public engine::Component {
  ENGINE_COMPONENT(CheckPoint)
 public:
  /// Tag of the player's collider that reaches the markers.
  static constexpr const char* kPlayerTag = "PlayerCollider";

  engine::Ref<engine::Node> nextPoint;  ///< the next marker; for a finish point, what the win shows
  bool isFinishPoint = false;           ///< reaching this marker wins the level
  bool isStartPoint = false;            ///< the chain's first marker, lit from the start
  engine::Ref<engine::MeshRenderer> chilfMesh;  ///< optional child mesh lit with the marker

  /// Switches off the next marker's trigger (not after a finish point); a start point lights itself.
  void OnFirstFrame() override;
  /// The player reached the marker.
  void OnTriggerBegin(engine::Collider& other) override;
};
