#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Prefetch.h"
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
  // A crowd's animators lie all over memory and each evaluation is short, so the walk is bound by
  // fetching: the animators a few places ahead are fetched early, in stages (the object, then its
  // layers and node, then the node's components). Only a handle found alive again is read through.
  std::vector<ObjectId> ids = std::move(passIds_);
  std::vector<const Animator*> at = std::move(passAt_);
  ids.clear();
  at.clear();
  for (const auto& r : animators_) {
    ids.push_back(r.id());
    at.push_back(r.Get());
  }
  constexpr size_t kFar = 9, kNear = 6, kNext = 3;
  const size_t n = ids.size();
  auto alive = [&](size_t i) {
    const Animator* a = static_cast<const Animator*>(ObjectTable::Resolve(ids[i]));
    return a == at[i] ? a : nullptr;
  };
  for (size_t i = 0; i < n; ++i) {
    if (i + kFar < n && at[i + kFar]) PrefetchSpan(at[i + kFar], sizeof(Animator));
    if (i + kNear < n) {
      if (const Animator* a = alive(i + kNear)) a->PrefetchForEvaluation(0);
    }
    if (i + kNext < n) {
      if (const Animator* a = alive(i + kNext)) a->PrefetchForEvaluation(1);
    }
    Animator* a = static_cast<Animator*>(ObjectTable::Resolve(ids[i]));
    if (!a || !a->isActiveAndEnabled()) continue;
    try {
      a->Evaluate(static_cast<float>(a->unscaledTime ? clock.unscaledDeltaTime : clock.frameDeltaTime));
    } catch (...) {
      host_.ReportException(std::current_exception(), "Animator");
    }
  }
  passIds_ = std::move(ids);
  passAt_ = std::move(at);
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
