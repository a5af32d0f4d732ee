#include "engine/kits/TargetMarker.h"

#include "engine/Engine.h"

namespace engine {
namespace {

// The view the markers of one host project with; none until a camera hands one over.
struct MarkerView : EngineSystem {
  explicit MarkerView(Engine&) {}
  Mat4 viewProjection;
  Vec2 screen;
  bool set = false;
};

}  // namespace

void TargetMarker::SetView(const Mat4& viewProjection, Vec2 screenSize) {
  auto& view = Engine::Current().System<MarkerView>();
  view.viewProjection = viewProjection;
  view.screen = screenSize;
  view.set = true;
}

void TargetMarker::OnEnable() { Update(); }

void TargetMarker::OnLateFrame() { Update(); }

void TargetMarker::Update() {
  onScreen_ = false;
  auto* view = Engine::Current().FindSystem<MarkerView>();
  if (!view || !view->set) return;
  Node* t = target.Get();
  Vec3 world = (t ? t->transform.position() : transform().position()) + offset;
  Vec4 clip = view->viewProjection * Vec4(world, 1);
  if (clip.w <= 0) return;  // behind the camera
  float x = (clip.x / clip.w * 0.5f + 0.5f) * view->screen.x;
  float y = (clip.y / clip.w * 0.5f + 0.5f) * view->screen.y;
  screen_ = {x, y};
  onScreen_ = x >= 0 && x <= view->screen.x && y >= 0 && y <= view->screen.y;
}

}  // namespace engine
