#pragma once
// ParticleSystem: emits particles over its duration (looping or once) in game time, each living
// `startLifetime` seconds. Only counts and ages are simulated; nothing is drawn. Playing, stopping,
// pausing and clearing act on the systems of the child nodes too unless told otherwise.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  float duration = 5;          ///< seconds of one cycle
  bool loop = true;
  bool playOnAwake = true;     ///< plays from the start each time the system is enabled
  float startDelay = 0;        ///< seconds before the first cycle
  float startLifetime = 5;     ///< seconds
  float startSpeed = 5;        ///< metres per second
  float startSize = 1;         ///< metres
  Color startColor = Color::White();
  int maxParticles = 1000;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool emissionEnabled = true;
  float rateOverTime = 10;     ///< particles per second
  std::vector<ParticleBurst> bursts;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now.
  void Emit(int count);
  /// Playing: started and not stopped, and (once a single cycle is over) while particles remain.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  /// Not playing and no particle left.
  bool isStopped() const { return !playing_ && !paused_ && alive_.empty(); }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(alive_.size()); }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(elapsed_); }

  /// Advances by `deltaSeconds` (the host calls it each frame).
  void Simulate(double deltaSeconds);
  /// A step would change something: not paused, and playing or with particles left.
  bool needsSteps() const { return !paused_ && (playing_ || !alive_.empty()); }

  void OnEnable() override;
  void OnDisable() override;

  static void RegisterMethods(MethodTable& m);

 private:
  template <typename F>
  void ForTree(bool withChildren, F&& f);
  void PlayOne();
  /// Tells the host to step it again (it started playing or has new particles).
  void Wake();
  void PlayAll() { Play(); }
  void StopAll() { Stop(); }

  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool fresh_ = false;      // a cycle just started: bursts at 0 are still due
  double elapsed_ = 0;      // seconds into the current cycle (after the start delay)
  double delayLeft_ = 0;
  double emitCarry_ = 0;    // fractional particles owed by the rate
  std::vector<float> alive_;  // seconds of life left per particle
};

}  // namespace engine
