#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

TweenSystem::~TweenSystem() { KillAll(); }

void TweenSystem::Add(std::shared_ptr<tween_detail::TweenCore> core) {
  core->createdFrame = host_->clock().frameCount;
  tweens_.push_back(std::move(core));
}

void TweenSystem::AfterFrame() {
  const Clock& clock = host_->clock();
  // Tweens created by callbacks during the pass are appended and wait for the next frame; killed ones
  // stay in place (inert) until the pass is over, so indices stay valid.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<tween_detail::TweenCore> t = tweens_[i];
    if (t->killed || !t->playing || t->createdFrame >= clock.frameCount) continue;
    if (t->TargetLost()) {
      t->Kill(false);
      continue;
    }
    double dt = t->independentOfTimeScale ? clock.unscaledDeltaTime : clock.frameDeltaTime;
    try {
      t->Advance(dt * static_cast<double>(t->timeScale));
    } catch (...) {
      host_->ReportException(std::current_exception(), "tween callback");
    }
  }
  Sweep();
}

void TweenSystem::Sweep() {
  // Callbacks are dropped only here, never while one of them may be running.
  std::erase_if(tweens_, [](const auto& t) {
    if (t->killed) t->Release();
    return t->killed;
  });
}

int TweenSystem::ForTarget(ObjectId target, const std::function<void(tween_detail::TweenCore&)>& f) {
  if (!target) return 0;
  // A snapshot, because `f` may run callbacks that add or kill tweens.
  std::vector<std::shared_ptr<tween_detail::TweenCore>> matching;
  for (const auto& t : tweens_) {
    if (!t->killed && t->hasTarget && t->target == target) matching.push_back(t);
  }
  for (const auto& t : matching) {
    if (!t->killed) f(*t);
  }
  return static_cast<int>(matching.size());
}

size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed; }));
}

void TweenSystem::KillAll() {
  auto all = std::move(tweens_);
  tweens_.clear();
  for (const auto& t : all) {
    t->Kill(false);
    t->Release();
  }
}

}  // namespace engine
