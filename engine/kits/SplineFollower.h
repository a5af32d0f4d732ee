#pragma once
// Moves its node along a spline at a set speed, facing the way of travel (enemy jeeps in the wave
// levels). The game stops it (a stop trigger) and reads where it is.
#include <functional>

#include "engine/Component.h"
#include "engine/kits/FollowPath.h"

namespace engine {

class SplineFollower : public Component {
  ENGINE_COMPONENT(SplineFollower)
 public:
  /// What happens at the ends of an open spline.
  enum class Wrap {
    Once,      ///< stops at the end
    Loop,      ///< starts again from the beginning
    PingPong,  ///< turns round at each end
  };

  static void RegisterMethods(MethodTable& m);

  FollowPath spline;
  float speed = 5;           ///< metres per second along the spline
  bool follow = true;        ///< moves while true
  Wrap wrap = Wrap::Once;
  bool applyRotation = true; ///< faces the way of travel
  /// Run-time listeners: the end (or, going back, the beginning) was reached.
  std::function<void()> onEndReached, onBeginningReached;

  /// Where the node is, as a fraction (0..1) of the spline's length.
  float percent() const { return percent_; }
  /// Puts the node at a fraction of the spline at once.
  void SetPercent(float percent);
  /// Stops where it is (follow = false).
  void Stop() { follow = false; }
  /// Moves on from where it stopped.
  void Resume() { follow = true; }
  /// From the beginning again, moving forward.
  void Restart();
  /// Travel direction: 1 forward, -1 back (ping-pong).
  int direction() const { return direction_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Place();
  float percent_ = 0;
  int direction_ = 1;
  bool atEnd_ = false;  // an end was reached and reported; cleared once it moves away
};

}  // namespace engine
