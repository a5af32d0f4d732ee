#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

namespace {
template <typename T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (const auto& r : list) {
    if (r.Get() == &item) return;
  }
  list.emplace_back(&item);
}
template <typename T>
void Forget(std::vector<Ref<T>>& list, T& item) {
  for (auto& r : list) {
    if (r.Get() == &item) r.Reset();  // compacted in the next pass, so a running pass is not disturbed
  }
}
template <typename T, typename F>
void EachLive(std::vector<Ref<T>>& list, F&& f) {
  // Items enabled during the pass wait for the next frame; those removed are skipped.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    if (T* item = list[i].Get()) f(*item);
  }
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
template <typename T>
size_t CountLive(const std::vector<Ref<T>>& list) {
  return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Ref<T>& r) { return bool(r); }));
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { Forget(animators_, animator); }
void AnimationSystem::Add(Animation& player) { AddOnce(players_, player); }
void AnimationSystem::Remove(Animation& player) { Forget(players_, player); }
size_t AnimationSystem::animatorCount() const { return CountLive(animators_); }
size_t AnimationSystem::playerCount() const { return CountLive(players_); }

void AnimationSystem::Animate() {
  const Clock& clock = host_.clock();
  auto delta = [&](bool unscaled) {
    return static_cast<float>(unscaled ? clock.unscaledDeltaTime : clock.frameDeltaTime);
  };
  EachLive(animators_, [&](Animator& a) {
    try {
      a.Evaluate(delta(a.unscaledTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animator");
    }
  });
  EachLive(players_, [&](Animation& p) {
    try {
      p.Evaluate(delta(p.unscaledTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animation");
    }
  });
}

}  // namespace engine
