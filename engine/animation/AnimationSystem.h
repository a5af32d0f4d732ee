#pragma once
// The host's animation phase: evaluates every enabled Animator and clip player once per frame, in the
// order they were enabled.
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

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
  Engine& host_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
};

}  // namespace engine
