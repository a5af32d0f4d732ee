/*
 * Advances one playing clip per player. AnimationSystem calls Evaluate, which moves the clip's
 * time, collects the events that the move crossed and calls them on the node. Play, Stop and
 * RemoveClip bump generation_, and Evaluate compares it after each event, so the remaining events
 * are dropped once a handler has changed what plays.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/animation/AnimationSystem.h"

namespace engine {

void Animation::RegisterMethods(MethodTable& m) {
  m.Add("Play", &Animation::PlayNamed);
  m.Add("Stop", &Animation::StopAll);
}

AnimationState* Animation::Find(std::string_view name) {
  for (auto& s : states_) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }
const AnimationState* Animation::operator[](std::string_view name) const {
  return const_cast<Animation*>(this)->Find(name);
}

void Animation::AddClip(AnimationClipRef newClip) {
  if (!newClip) return;
  if (AnimationState* s = Find(newClip->name)) {
    // Only the clip is swapped: time, speed and playing carry over, and an Evaluate already under
    // way finishes the events of the old clip.
    s->clip = std::move(newClip);
    return;
  }
  states_.push_back({std::move(newClip), 0, 1, false});
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const AnimationState& s) { return s.clip->name == name; });
  ++generation_;
}

float Animation::GetClipLength(std::string_view name) const {
  const AnimationState* s = (*this)[name];
  return s ? s->length() : 0;
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = Find(name);
  if (!target) {
    Log::Warning("The animation state ", name, " could not be played because it couldn't be found on ",
                 node().Path());
    return false;
  }
  for (auto& s : states_) {
    s.playing = false;
  }
  target->playing = true;
  target->time = 0;
  justStarted_ = true;
  ++generation_;
  return true;
}

bool Animation::CrossFade(std::string_view name, float) { return Play(name); }

void Animation::Stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
  ++generation_;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name)) {
    s->playing = false;
    s->time = 0;
    ++generation_;
  }
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = (*this)[name];
  return s && s->playing;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

void Animation::Evaluate(float deltaSeconds) {
  auto it = std::find_if(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
  if (it == states_.end()) return;
  AnimationClipRef playing = it->clip;  // keeps the clip alive while its events run
  float length = playing->length;
  // Positions count in clip lengths: at length 2, time 3 and a step of 1 second go from 1.5 to 2.
  // A clip of zero length covers 0 to 1 in one step.
  double from = length > 0 ? it->time / length : 0;
  it->time += deltaSeconds * it->speed;
  double to = length > 0 ? it->time / length : 1;
  bool ended = !playing->loop && to >= 1;
  // Settled before any event runs, so a handler sees the clip stopped and may start another. `it`
  // is not used after this, because handlers may change states_.
  if (ended) {
    it->playing = false;
    it->time = 0;
  }
  bool includeStart = justStarted_;
  // Cleared before the handlers run, so that a Play from one of them can set it again for the next
  // step.
  justStarted_ = false;

  std::vector<EventCrossing> crossings;
  CollectEventCrossings(playing->events, playing->loop, from, to, includeStart, crossings);
  Ref<Animation> self(this);
  uint64_t generation = generation_;
  for (const EventCrossing& c : crossings) {
    const AnimationEvent& e = playing->events[c.index];
    try {
      node().CallMethod(e.method, e.arg);
    } catch (...) {
      Engine::Current().ReportException(std::current_exception(), Concat("animation event ", e.method));
    }
    // `self` is tested first: once a handler has destroyed the player, no member may be read.
    if (!self || !isActiveAndEnabled() || generation_ != generation) return;
  }
}

void Animation::OnEnable() {
  Engine::Current().System<AnimationSystem>().Add(*this);
  // Asking Find first keeps an unknown name from causing Play's warning.
  if (playAutomatically && !clip.empty() && Find(clip)) Play(clip);
}

void Animation::OnDisable() {
  if (Engine* host = Engine::TryCurrent()) host->System<AnimationSystem>().Remove(*this);
}

}  // namespace engine
