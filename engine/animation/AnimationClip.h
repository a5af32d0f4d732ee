#pragma once
// Clips, their events, and the rule that decides which events a stretch of play crosses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

/// A method called by name on the animated node when play crosses `normalizedTime` of a clip.
struct AnimationEvent {
  float normalizedTime = 0;  ///< 0..1 of the clip
  std::string method;        ///< registered method name
  MethodArg arg;             ///< optional int, float or text argument
};

/// A clip a player can play by name.
struct AnimationClip {
  std::string name;
  float length = 1;  ///< seconds at speed 1
  bool loop = false;
  std::vector<AnimationEvent> events;

  /// Adds an event at a normalized time; returns the clip for chaining.
  AnimationClip& Event(float normalizedTime, std::string method, MethodArg arg = {});
  static std::shared_ptr<const AnimationClip> Make(std::string name, float lengthSeconds, bool loop = false,
                                                   std::vector<AnimationEvent> events = {});
};
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

/// One crossing of an event by the play head.
struct EventCrossing {
  double at;   ///< normalized play-head position (loops counted) where it was crossed
  size_t index;
};

/// Collects the events crossed when a play head moves from `from` to `to` (normalized, loops counted),
/// in the order they were crossed. A looping clip repeats its events on every pass, so an event at 1
/// fires once per loop; a clip that does not loop fires each event at most once, on its first pass.
/// The end of the stretch counts and the start does not, unless `includeStart` (a state just entered).
void CollectEventCrossings(const std::vector<AnimationEvent>& events, bool loop, double from, double to,
                           bool includeStart, std::vector<EventCrossing>& out);

}  // namespace engine
