/*
 * Runs the frame's animation phase: Animators first, then clip players. Both kinds add themselves
 * when enabled and remove themselves when disabled, and each is given scaled or unscaled frame
 * time as its own flag says. An exception from one is reported and the pass goes on to the next.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
  for (const auto& r : animators_) {
    if (r.Get() == &animator) return;
  }
  animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  // Entries whose animator no longer exists are dropped in the same sweep.
  std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.Get() == &animator || !r; });
}

void AnimationSystem::Add(Animation& player) { players_.Add(player); }
void AnimationSystem::Remove(Animation& player) { players_.Remove(player); }

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) {
    const Animator* a = r.Get();
    return a && a->isActiveAndEnabled();
  }));
}

size_t AnimationSystem::playerCount() const { return players_.Live().size(); }

void AnimationSystem::EvaluateAnimators() {
  const Clock& clock = host_.clock();
  // A snapshot by id: events and IK passes may enable, disable or destroy animators, so each one is
  // found again before its call.
  std::vector<ObjectId> ids = std::move(passIds_);
  ids.clear();
  for (const auto& r : animators_) ids.push_back(r.id());
  for (ObjectId id : ids) {
    // The cast holds because the ids were taken from animators_. One disabled earlier in this pass
    // is skipped.
    Animator* a = static_cast<Animator*>(ObjectTable::Resolve(id));
    if (!a || !a->isActiveAndEnabled()) continue;
    try {
      a->Evaluate(static_cast<float>(a->unscaledTime ? clock.unscaledDeltaTime : clock.frameDeltaTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animator");
    }
  }
  // Handing the vector back keeps its capacity, so a later pass of the same size need not
  // allocate.
  passIds_ = std::move(ids);
}

void AnimationSystem::Animate() {
  EvaluateAnimators();
  const Clock& clock = host_.clock();
  players_.ForEach([&](Animation& p) {
    try {
      p.Evaluate(static_cast<float>(p.unscaledTime ? clock.unscaledDeltaTime : clock.frameDeltaTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animation");
    }
  });
}

}  // namespace engine
