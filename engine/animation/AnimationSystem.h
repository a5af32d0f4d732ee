#pragma once
// The host's animation phase: evaluates every enabled Animator and clip player once per frame, in the
// order they were enabled. Those enabled during the pass wait for the next frame.
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/rendering/RefList.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& host) : host_(host) {}

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(Animation& player);
  void Remove(Animation& player);
  void Animate() override;

  /// Animators and clip players currently evaluated each frame.
  size_t animatorCount() const;
  size_t playerCount() const;

 private:
  void EvaluateAnimators();

  Engine& host_;
  std::vector<Ref<Animator>> animators_;  // in the order they were enabled, each once
  RefList<Animation> players_;
  std::vector<ObjectId> passIds_;  // the pass's snapshot of the animators (kept for its storage)
};

}  // namespace engine
