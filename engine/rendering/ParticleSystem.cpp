/*
 * Models each particle as the seconds it has left to live. PlayOne arms a cycle, Simulate ages the
 * particles and then emits from the rate and the bursts, and Wake tells the GraphicsSystem that
 * steps are needed again. A system can be playing without emitting: a finished single cycle stays
 * that way until its last particle dies.
 */
#include "engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/rendering/GraphicsSystem.h"

namespace engine {

void ParticleSystem::RegisterMethods(MethodTable& m) {
  m.Add("Play", &ParticleSystem::PlayAll);
  m.Add("Stop", &ParticleSystem::StopAll);
}

// The comparison with `this` keeps f from running twice on this system when the search returns it
// too.
template <typename F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  f(*this);  // even when inactive, a system takes the call for itself
  for (ParticleSystem* p : node().GetComponentsInChildren<ParticleSystem>()) {
    if (p != this) f(*p);
  }
}

void ParticleSystem::PlayOne() {
  if (paused_) {  // a paused system carries on where it was
    paused_ = false;
    Wake();
    return;
  }
  // A single cycle that has stopped emitting but still has particles passes this test and
  // restarts, keeping those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  delayLeft_ = startDelay;
  emitCarry_ = 0;
  fresh_ = true;  // the bursts at time 0 go out with the first step
  Wake();
}

void ParticleSystem::Wake() {
  if (Engine* host = Engine::TryCurrent()) {
    if (GraphicsSystem* gfx = host->FindSystem<GraphicsSystem>()) gfx->Wake(*this);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& p) {
    p.playing_ = p.paused_ = p.emitting_ = false;
    p.elapsed_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.alive_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.alive_.clear(); });
}

// Stops at maxParticles and drops the rest; zero or negative counts add nothing. Going from empty
// to non-empty needs a Wake because a stopped, empty system gets no steps.
void ParticleSystem::Emit(int count) {
  const size_t before = alive_.size();
  for (int i = 0; i < count && static_cast<int>(alive_.size()) < maxParticles; ++i) alive_.push_back(startLifetime);
  if (before == 0 && !alive_.empty()) Wake();
}

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && emitting_; }

void ParticleSystem::Simulate(double dt) {
  if (paused_) return;
  dt *= simulationSpeed;
  // Ageing comes before emission, so particles born in this step keep their full lifetime.
  for (float& left : alive_) left -= static_cast<float>(dt);
  std::erase_if(alive_, [](float left) { return left <= 0; });
  if (!playing_) return;

  if (emitting_) {
    double step = dt;
    // The delay uses up its part of the step: with 0.5 s left and a 0.8 s step, the cycle advances
    // 0.3 s.
    if (delayLeft_ > 0) {
      double used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    bool firstStep = fresh_ && delayLeft_ <= 0;
    if (firstStep) fresh_ = false;
    double from = elapsed_;
    double to = elapsed_ + step;
    double cycle = std::max(1e-6, static_cast<double>(duration));
    if (!loop) to = std::min(to, cycle);
    if (emissionEnabled && delayLeft_ <= 0) {
      // At 10 per second and 0.016 s steps the carry grows by 0.16; the seventh step reaches 1.12,
      // emits one and keeps 0.12.
      emitCarry_ += (to - from) * rateOverTime;
      int due = static_cast<int>(std::floor(emitCarry_));
      emitCarry_ -= due;
      Emit(due);
      for (const ParticleBurst& b : bursts) {
        // Bursts repeat on every cycle; one at 0 goes out as the cycle starts.
        for (double start = std::floor(from / cycle) * cycle; start <= to; start += cycle) {
          double at = start + b.time;
          // The window excludes `from`, so a burst on a step boundary is not repeated by the next
          // step. With a looping 5 s cycle, going from 4.9 to 5.1 fires the burst at 0 through
          // start = 5.
          if ((at > from || (firstStep && at == from)) && at <= to) Emit(b.count);
        }
      }
    }
    elapsed_ = loop ? std::fmod(to, cycle) : to;
    if (!loop && to >= cycle) emitting_ = false;
  }
  // A single cycle that has ended plays on until its last particle has died.
  if (!emitting_ && alive_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  Engine::Current().System<GraphicsSystem>().Add(*this);
  if (playOnAwake) {
    alive_.clear();
    // Cleared so that PlayOne starts a new cycle instead of resuming or returning early.
    playing_ = paused_ = false;
    PlayOne();
  }
}

void ParticleSystem::OnDisable() {
  playing_ = paused_ = emitting_ = false;
  alive_.clear();
  if (Engine* host = Engine::TryCurrent()) host->System<GraphicsSystem>().Remove(*this);
}

}  // namespace engine
