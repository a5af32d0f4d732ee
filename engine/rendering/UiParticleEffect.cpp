/*
 * Plays a burst as pure timing: OnFrame adds up elapsed time and counts landings, while positions
 * are computed on request from the ring, the target and that time. Particles land in index order,
 * so one counter, arrived_, separates landed from flying ones. Play resets this state, and Stop or
 * disabling ends the burst without the completion callback.
 */
#include "engine/rendering/UiParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void UiParticleEffect::RegisterMethods(MethodTable& m) {
  m.Add("Play", &UiParticleEffect::Play);
  m.Add("Stop", &UiParticleEffect::Stop);
}

// With duration 1, stagger 0.5 and 10 particles, index 0 lands at 0.5 + 0.5 * 0.1 = 0.55 and index
// 9 at 1.
float UiParticleEffect::ArrivalTime(int index) const {
  float s = Mathf::Clamp01(stagger);
  float share = count > 0 ? static_cast<float>(index + 1) / static_cast<float>(count) : 1.0f;
  return duration * (1 - s + s * share);
}

Vec3 UiParticleEffect::TargetPosition() const {
  Node* t = target.Get();
  return t ? t->transform.position() : lastTarget_;
}

Vec3 UiParticleEffect::StartOf(int index) const {
  // An even ring, so the same play always looks the same.
  float angle = count > 0 ? 6.2831853f * static_cast<float>(index) / static_cast<float>(count) : 0;
  return origin_ + Vec3(std::cos(angle), std::sin(angle), 0) * spread;
}

void UiParticleEffect::Play() {
  origin_ = transform().position();
  if (!target) Log::Warning("UiParticleEffect on ", node().Path(), " has no target; the particles fall back in place");
  lastTarget_ = target ? target->transform.position() : origin_;
  playing_ = true;
  elapsed_ = 0;
  arrived_ = 0;
  if (count <= 0 || duration <= 0) OnFrame();  // nothing to fly: completes at once
}

void UiParticleEffect::Stop() { playing_ = false; }

std::vector<Vec3> UiParticleEffect::ParticlePositions() const {
  std::vector<Vec3> out;
  if (!playing_) return out;
  Vec3 to = TargetPosition();
  for (int i = arrived_; i < count; ++i) {
    float arrival = ArrivalTime(i);
    float t = arrival > 0 ? Mathf::Clamp01(static_cast<float>(elapsed_) / arrival) : 1;
    float eased = t * t * (3 - 2 * t);
    out.push_back(Vec3::LerpUnclamped(StartOf(i), to, eased));
  }
  return out;
}

void UiParticleEffect::OnFrame() {
  if (!playing_) return;
  // Remembered each frame so the particles keep a destination if the target goes away.
  if (target) lastTarget_ = target->transform.position();
  elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A landing callback may destroy this component or stop the burst, so the reference is tested
  // before a member is read again.
  Ref<UiParticleEffect> self(this);
  while (arrived_ < count && elapsed_ >= ArrivalTime(arrived_)) {
    int index = arrived_++;
    if (onParticleArrived) onParticleArrived(index);
    if (!self || !playing_) return;
  }
  if (arrived_ >= std::max(0, count)) {
    // Cleared before the callback, so a Play() made inside it stays in force.
    playing_ = false;
    if (onComplete) onComplete();
  }
}

void UiParticleEffect::OnEnable() {
  if (playOnEnable) Play();
}

void UiParticleEffect::OnDisable() { playing_ = false; }

}  // namespace engine
