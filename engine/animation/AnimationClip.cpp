#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip& AnimationClip::Event(float normalizedTime, std::string method, MethodArg arg) {
  events.push_back({normalizedTime, std::move(method), std::move(arg)});
  return *this;
}

std::shared_ptr<const AnimationClip> AnimationClip::Make(std::string name, float lengthSeconds, bool loop,
                                                         std::vector<AnimationEvent> events) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, lengthSeconds);
  clip->loop = loop;
  clip->events = std::move(events);
  return clip;
}

void CollectEventCrossings(const std::vector<AnimationEvent>& events, bool loop, double from, double to,
                           bool includeStart, std::vector<EventCrossing>& out) {
  out.clear();
  if (events.empty() || (from == to && !includeStart)) return;
  bool forward = to >= from;
  double lo = std::min(from, to), hi = std::max(from, to);
  // Forward play counts (from, to]; backward play counts [to, from). The start counts on entry.
  auto inside = [&](double x) {
    bool afterLo = forward ? (x > lo || (includeStart && x == lo)) : x >= lo;
    bool beforeHi = forward ? x <= hi : (x < hi || (includeStart && x == hi));
    return afterLo && beforeHi;
  };
  for (size_t i = 0; i < events.size(); ++i) {
    double e = std::clamp(static_cast<double>(events[i].normalizedTime), 0.0, 1.0);
    if (!loop) {
      if (inside(e)) out.push_back({e, i});
      continue;
    }
    // On a loop, 1 and the next pass's 0 are the same instant; an event at 1 belongs to the pass it ends.
    auto first = static_cast<long long>(std::floor(lo)) - 1;
    auto last = static_cast<long long>(std::floor(hi)) + 1;
    for (long long n = first; n <= last; ++n) {
      double x = static_cast<double>(n) + e;
      if (n < 0) continue;  // pass n starts at n: the first pass is 0
      if (inside(x)) out.push_back({x, i});
    }
  }
  std::stable_sort(out.begin(), out.end(), [forward](const EventCrossing& a, const EventCrossing& b) {
    return forward ? a.at < b.at : a.at > b.at;
  });
}

}  // namespace engine
