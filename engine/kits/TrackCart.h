#pragma once
// A cart carried along a track at a set speed (the air-strike plane). The game reads its position on
// the track and resets it. A track laid out in a node's frame moves and turns with that node (a rig
// placed anew for each run carries its track along).
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/kits/FollowPath.h"

namespace engine {

class TrackCart : public Component {
  ENGINE_COMPONENT(TrackCart)
 public:
  /// What `position` and `speed` count in.
  enum class Units {
    Distance,    ///< metres from the start of the track
    Normalized,  ///< fraction of the track's length, 0..1
    WayPoints,   ///< way-point index plus the fraction of the way to the next
  };

  FollowPath track;
  float speed = 10;           ///< units per second
  float position = 0;         ///< where the cart is on the track, in `units`; clamped (open) or wrapped (closed)
  Units units = Units::Distance;
  bool applyRotation = true;  ///< faces along the track
  /// The node whose frame the track's points are given in (metres, local); none: world positions.
  Ref<Node> trackSpace;

  /// `position` in metres from the start of the track.
  float DistanceAlong() const;

  void OnEnable() override;
  void OnFrame() override;

 private:
  float Standardize(float value) const;
  void Place();
};

}  // namespace engine
