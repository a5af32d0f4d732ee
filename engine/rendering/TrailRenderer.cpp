/*
 * Keeps a queue of points, oldest in front: UpdateTrail drops expired ones from the front, then
 * adds the node's position at the back once it has moved far enough.
 */
#include "engine/rendering/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::UpdateTrail(double now) {
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  Vec3 here = transform().position();
  // The empty test must come first, since back() needs at least one point.
  if (emitting && (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance)) {
    points_.push_back({here, now});
    lastMoved_ = now;
  }
  if (autodestruct && points_.size() <= 1 && now - lastMoved_ > time) Engine::Current().Destroy(&node());
}

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::OnLateFrame() { UpdateTrail(Engine::Current().clock().time); }

}  // namespace engine
