#pragma once
// The host's tween pass: advances every live tween once per frame, right after OnFrame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& host) : host_(&host) {}
  ~TweenSystem() override;

  void AfterFrame() override;

  void Add(std::shared_ptr<tween_detail::TweenCore> core);
  /// Runs `f` on every live tween of `target`; returns how many there were.
  int ForTarget(ObjectId target, const std::function<void(tween_detail::TweenCore&)>& f);
  /// Live tweens (killed ones are dropped at the end of each pass).
  size_t ActiveCount() const;
  /// Kills every tween (no callbacks).
  void KillAll();

 private:
  void Sweep();

  Engine* host_;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;
};

}  // namespace engine
