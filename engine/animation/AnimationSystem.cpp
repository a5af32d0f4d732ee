#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Remove(Animator& animator) { animators_.Remove(animator); }
void AnimationSystem::Add(Animation& player) { players_.Add(player); }
void AnimationSystem::Remove(Animation& player) { players_.Remove(player); }
size_t AnimationSystem::animatorCount() const { return animators_.Live().size(); }
size_t AnimationSystem::playerCount() const { return players_.Live().size(); }

void AnimationSystem::Animate() {
  const Clock& clock = host_.clock();
  auto delta = [&](bool unscaled) {
    return static_cast<float>(unscaled ? clock.unscaledDeltaTime : clock.frameDeltaTime);
  };
  animators_.ForEach([&](Animator& a) {
    try {
      a.Evaluate(delta(a.unscaledTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animator");
    }
  });
  players_.ForEach([&](Animation& p) {
    try {
      p.Evaluate(delta(p.unscaledTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animation");
    }
  });
}

}  // namespace engine
