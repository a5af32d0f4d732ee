#include "engine/tween/TweenPath.h"

namespace engine {

Tween TweenPath::Build(Node& n) {
  PathOptions options{.type = pathType, .closed = closed, .resolution = resolution, .mode = pathMode, .local = local};
  if (orientToPath) options.lookAhead = lookAhead;
  Tween t = Tween::Path(&n, wayPoints, duration, options);
  Ref<TweenPath> self(this);
  // Through a handle: the listener may be changed, and the component may be gone, by the time it runs.
  t.OnWaypointChange([self](int index) {
    if (TweenPath* p = self.Get(); p && p->onWaypointChange) {
      auto listener = p->onWaypointChange;
      listener(index);
    }
  });
  return t;
}

}  // namespace engine
