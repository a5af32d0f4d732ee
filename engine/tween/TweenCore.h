#pragma once
// The shared state of one tween: its settings, its clock and its callbacks. Game code holds it through
// the Tween handle; the TweenSystem advances it. Each kind of tween (a value through a getter and a
// setter, a jump, a path ...) derives from it and supplies Capture and Apply.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;

/// What a tween does at the end of a loop when more loops follow.
enum class LoopType {
  Restart,  ///< jump back to the start and play forward again
  Yoyo,     ///< play backwards to the start, then forwards again
};

namespace tween_detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0;        ///< seconds per loop
  float delay = 0;           ///< seconds before the first loop
  float timeScale = 1;       ///< factor on this tween's own playback speed
  Ease ease = Ease::OutQuad;
  int loops = 1;             ///< -1: endless
  LoopType loopType = LoopType::Restart;
  bool independentOfTimeScale = false;
  bool autoKill = true;      ///< removed once complete
  bool relative = false;     ///< the end value is added to the start value
  ObjectId target{};         ///< node (or other object) the tween belongs to
  bool hasTarget = false;

  // State.
  double position = 0;       ///< seconds into the current loop
  double delayLeft = 0;
  int completedLoops = 0;
  bool playing = true;
  bool started = false;      ///< start values captured
  bool complete = false;
  bool killed = false;
  uint64_t version = 0;      ///< bumped by every jump (kill, restart, complete) to cut a running update short
  int64_t createdFrame = 0;

  std::function<void()> onUpdate, onStepComplete, onComplete, onKill;
  std::function<void(int)> onWaypointChange;

  /// Advances by `dt` seconds (already scaled by the host and by timeScale).
  void Advance(double dt);
  /// Removes the tween; `callbacks` false when it stops because its target is gone.
  void Kill(bool callbacks);
  void Restart(bool includeDelay);
  void Complete();
  /// Drops every callback, getter and setter (on removal, to break cycles through handles they hold).
  void Release();
  /// True when the target was set and no longer exists.
  bool TargetLost() const { return hasTarget && !ObjectTable::Resolve(target); }

 protected:
  /// Reads the start values (first update after the delay).
  virtual void Capture() {}
  /// Sets the tweened value for eased progress `eased` of the current loop.
  virtual void Apply(float eased) = 0;
  /// A new loop started from the beginning (restart loops).
  virtual void LoopRestarted() {}
  /// Lets go of captured getters and setters once killed (they may hold handles to this very tween).
  virtual void DropFunctions() {}
  /// Reports reaching way point `index`; false when the callback killed, restarted or completed the tween.
  bool ReachWaypoint(int index);

 private:
  float Progress() const;
  bool Call(const std::function<void()>& callback);
  void Finish();
};

// Interpolation of tweened values; t may leave 0..1 for overshooting eases, and t == 1 gives b exactly.
inline float TweenLerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return t == 1 ? b : Vec2::LerpUnclamped(a, b, t); }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return t == 1 ? b : Vec3::LerpUnclamped(a, b, t); }
inline Vec4 TweenLerp(Vec4 a, Vec4 b, float t) { return t == 1 ? b : Vec4::LerpUnclamped(a, b, t); }
inline Quat TweenLerp(Quat a, Quat b, float t) { return t == 1 ? b : Quat::SlerpUnclamped(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) {
  if (t == 1) return b;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float TweenAdd(float a, float b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 TweenAdd(Vec3 a, Vec3 b) { return a + b; }
inline Vec4 TweenAdd(Vec4 a, Vec4 b) { return a + b; }
inline Quat TweenAdd(Quat a, Quat b) { return a * b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// A value read through a getter at the start and written through a setter on every update.
template <typename T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

 protected:
  void Capture() override {
    start_ = get_ ? get_() : T{};
    target_ = relative ? TweenAdd(start_, end_) : end_;
  }
  void Apply(float eased) override {
    if (set_) set_(TweenLerp(start_, target_, eased));
  }
  void DropFunctions() override {
    get_ = nullptr;
    set_ = nullptr;
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T end_, start_{}, target_{};
};

/// Registers a new tween with the current host's TweenSystem.
void Launch(const std::shared_ptr<TweenCore>& core);

}  // namespace tween_detail
}  // namespace engine
