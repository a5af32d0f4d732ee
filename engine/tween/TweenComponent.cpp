/*
 * Holds one tween handle per component, fills it on first enable or on demand, and steers that
 * tween as the component is enabled, disabled and destroyed.
 */
#include "engine/tween/TweenComponent.h"

#include "engine/Node.h"

namespace engine {

void TweenComponent::RegisterMethods(MethodTable& m) {
  m.Add("Play", &TweenComponent::Play);
  m.Add("Pause", &TweenComponent::Pause);
  m.Add("Restart", &TweenComponent::Restart);
  m.Add("Complete", &TweenComponent::Complete);
  m.Add("Kill", &TweenComponent::Kill);
}

Node* TweenComponent::TargetNode() const {
  Node* n = target.Get();
  return n ? n : &node();
}

void TweenComponent::CreateTween() {
  // Without this the replaced tween would keep driving its node beside the new one.
  live_.handle.Kill();
  Tween t = Build(*TargetNode());
  t.SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetAutoKill(autoKill).SetUpdate(ignoreTimeScale);
  live_.handle = t;
}

void TweenComponent::Play() {
  if (!live_.handle.IsActive()) CreateTween();
  live_.handle.Play();
}

void TweenComponent::Pause() { live_.handle.Pause(); }

// A live tween replays with the settings it was made with; edited fields count only after
// CreateTween.
void TweenComponent::Restart() {
  if (!live_.handle.IsActive()) CreateTween();
  live_.handle.Restart();
}

void TweenComponent::Complete() { live_.handle.Complete(); }

void TweenComponent::Kill() { live_.handle.Kill(); }

void TweenComponent::OnEnable() {
  if (!live_.handle.IsActive()) {
    CreateTween();
    if (!autoPlay) live_.handle.Pause();
  } else if (autoPlay) {
    // Without autoPlay, a tween paused by OnDisable stays paused after re-enabling until Play or
    // Restart.
    live_.handle.Play();
  }
}

void TweenComponent::OnDisable() { live_.handle.Pause(); }

void TweenComponent::OnDestroy() { live_.handle.Kill(); }

}  // namespace engine
