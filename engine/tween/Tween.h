#pragma once
// Tweens: a value changed over time toward an end value, with easing, loops, delay and callbacks.
//
//   Tween t = Tween::Move(node, {0, 0, 10}, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//   t.SetTimeScale(4);          // any time, also mid-play
//   Tween::Pause(node);         // every tween of that node
//
// Tweens run in the host's tween pass right after OnFrame, in game time (or real time with
// SetUpdate(true)). A tween's time starts in the frame after the one it was created in. A tween on a
// node that has been destroyed stops at its next update without touching it and without callbacks.
// A handle is a weak view: once its tween is killed (or completes and is removed) every call on it
// is a harmless no-op and IsActive() is false. Tweens keep running on inactive nodes.
//
// Path tweens start from where the target stands when they start: that position is way point 0 and
// the given points follow as 1, 2 ... The way-point callback reports each way point as the target
// reaches it: index 0 when a loop starts, then each point once; a closed path's way back to the start
// is not a way point of its own (the next loop's index 0 reports it).
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/tween/PathCurve.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Node;

/// How a rotation tween turns.
enum class RotateMode {
  Fast,           ///< the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  ///< from the current Euler angles to the end ones, so 720 degrees turn twice
  WorldAxisAdd,   ///< adds the Euler angles about the world axes to the start rotation
  LocalAxisAdd,   ///< adds the Euler angles about the node's own axes to the start rotation
};

/// How a path tween's look-ahead turns the target.
enum class PathMode {
  Full3D,     ///< faces the look-ahead point in 3D
  TopDown2D,  ///< turns about the up axis only (height differences ignored)
};

struct PathOptions {
  PathType type = PathType::Linear;
  bool closed = false;            ///< the path returns from the last point to the first
  int resolution = 10;            ///< samples per curved segment
  PathMode mode = PathMode::Full3D;
  /// Turns the target toward the point this fraction of the path ahead (0 still faces the way of travel).
  std::optional<float> lookAhead = std::nullopt;
  bool local = false;             ///< the points and the movement are in the parent's space
};

class Tween {
 public:
  Tween() = default;

  // Creation. Every tween starts playing at once (see the header comment for when time starts).
  /// Any value read by `get` at the start and written by `set` (float, Vec2, Vec3, Vec4, Quat, Color);
  /// the value type comes from `end`, so plain lambdas do.
  template <typename T>
  static Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                  T end, float duration) {
    auto core = std::make_shared<tween_detail::ValueTween<T>>(std::move(get), std::move(set), end);
    core->duration = duration;
    tween_detail::Launch(core);
    return Tween(core);
  }
  /// World position, metres.
  static Tween Move(Node* node, Vec3 end, float duration);
  /// Position in the parent's space, metres.
  static Tween LocalMove(Node* node, Vec3 end, float duration);
  /// World rotation to Euler angles in degrees.
  static Tween Rotate(Node* node, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  /// Rotation in the parent's space to Euler angles in degrees.
  static Tween LocalRotate(Node* node, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  /// Local scale.
  static Tween Scale(Node* node, Vec3 end, float duration);
  static Tween Scale(Node* node, float end, float duration) { return Scale(node, Vec3{end, end, end}, duration); }
  /// Hops to `end` (world, metres) in `jumps` arcs of `power` metres above the straight line; lands on
  /// `end` exactly when the duration is over.
  static Tween Jump(Node* node, Vec3 end, float power, int jumps, float duration);
  static Tween LocalJump(Node* node, Vec3 end, float power, int jumps, float duration);
  /// Moves through `points` (world unless options.local) starting from where the node stands.
  static Tween Path(Node* node, std::vector<Vec3> points, float duration, const PathOptions& options = {});

  // Settings; each returns the handle for chaining and does nothing on an inert handle.
  Tween& SetEase(Ease ease);
  /// Number of loops (-1: endless) and what happens between them.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Seconds before the tween starts (read again by Restart).
  Tween& SetDelay(float seconds);
  /// Factor on this tween's speed; may change at any time, the change applies from the next update.
  Tween& SetTimeScale(float scale);
  /// true: runs on real time, unaffected by the game's time scale (and by a pause through it).
  Tween& SetUpdate(bool independentOfTimeScale);
  /// false: kept after completing (it can be restarted) until killed.
  Tween& SetAutoKill(bool autoKill);
  /// The end value is an offset from the start value (moves, scales, To).
  Tween& SetRelative(bool relative = true);
  /// Ties the tween to an object: it stops when the object is destroyed and answers Kill/Pause/Play(object).
  Tween& SetTarget(const Object* target);
  Tween& OnUpdate(std::function<void()> callback);
  /// After each loop.
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  /// When killed by Kill (not when its target was destroyed).
  Tween& OnKill(std::function<void()> callback);
  /// Path tweens: each way point reached, with its index (0 at the start of every loop).
  Tween& OnWaypointChange(std::function<void(int)> callback);

  // Control.
  void Play();
  void Pause();
  /// Back to the start (with the delay again unless `includeDelay` is false) and playing.
  void Restart(bool includeDelay = true);
  /// Jumps to the end of the last loop and completes (endless tweens: ignored).
  void Complete();
  /// Removes the tween, completing it first when `complete`.
  void Kill(bool complete = false);

  // State.
  /// The tween exists (not killed, not removed after completing).
  bool IsActive() const;
  /// Active and neither paused nor complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  explicit operator bool() const { return IsActive(); }
  float timeScale() const;
  /// Seconds played in the current loop.
  float Elapsed() const;
  float Duration() const;
  int CompletedLoops() const;

  // Every tween of one target (a node, or what SetTarget named). Each returns the number affected.
  static int Kill(const Object* target, bool complete = false);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  /// Number of live tweens of the target.
  static int Count(const Object* target);

  /// A handle on a tween core that was built and launched elsewhere (new kinds of tween).
  static Tween Wrap(std::shared_ptr<tween_detail::TweenCore> core) { return Tween(std::move(core)); }

 private:
  explicit Tween(std::shared_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
  tween_detail::TweenCore* Live() const;
  std::shared_ptr<tween_detail::TweenCore> core_;
};

}  // namespace engine
