/*
 * Drives tweens from elapsed time to values written on their targets. Advance uses up the delay,
 * captures the start values on the first step, then turns position into eased progress for Apply,
 * looping and finishing as needed. User callbacks may kill or restart the tween they run from, so
 * the core compares `version` after them and abandons the old run if it changed. Tween is a handle
 * on a shared core, and its setters do nothing once that core is killed. The factories reject a
 * null node with an empty handle and register the node as target, which lets the static calls find
 * its tweens.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace tween_detail {
namespace {

// A loop that ends within this much of its duration counts as ended: frame steps summed in floating
// point land a hair short of round durations.
constexpr double EndTolerance = 1e-6;

bool Invoke(const std::function<void()>& callback) {
  if (!callback) return true;
  auto copy = callback;  // the callback may replace itself through the handle
  copy();
  return true;
}

}  // namespace

float TweenCore::Progress() const {
  // A tween without duration counts as being at its end, which also avoids a division by zero.
  float raw = duration > 0 ? std::clamp(static_cast<float>(position / duration), 0.0f, 1.0f) : 1.0f;
  // Odd loops of a yoyo run backwards. Flipping before the easing makes the way back retrace the
  // same curve: raw 0.25 is eased as 0.75.
  if (loopType == LoopType::Yoyo && completedLoops % 2 == 1) raw = 1 - raw;
  return EaseValue(ease, raw);
}

// False means the callback killed or restarted the tween; the caller must then return without
// touching position or loop counts, which belong to the new state. The core has to outlive the
// call, as its members are read afterwards.
bool TweenCore::Call(const std::function<void()>& callback) {
  const uint64_t v = version;
  Invoke(callback);
  return !killed && version == v;
}

bool TweenCore::ReachWaypoint(int index) {
  if (!onWaypointChange) return true;
  const uint64_t v = version;
  // Copied as in Invoke, because the handler may replace itself while it runs.
  auto copy = onWaypointChange;
  copy(index);
  return !killed && version == v;
}

void TweenCore::Advance(double dt) {
  if (killed || !playing || complete) return;
  const uint64_t v = version;
  if (delayLeft > 0) {
    delayLeft -= dt;
    if (delayLeft > 0) return;
    // Time left over from the delay goes into the first loop: 0.1 s of delay and a step of 0.3 s
    // leave 0.2 s.
    dt = -delayLeft;
    delayLeft = 0;
  }
  if (!started) {
    started = true;
    // Start values are read only now, after the delay, so the tween begins from wherever its
    // target has got to by then.
    Capture();
    LoopRestarted();
  }
  position += dt;
  // One long step may finish several loops. With duration 1 and endless loops, a step of 2.5
  // applies the end value twice and carries 0.5 on to the Apply below.
  while (position >= static_cast<double>(duration) - EndTolerance) {
    const bool last = loops >= 0 && completedLoops + 1 >= loops;
    const double over = position - static_cast<double>(duration);
    position = duration;
    // The end value is applied before completedLoops goes up, because Progress reads its parity;
    // counting first would send a yoyo to the wrong end.
    Apply(Progress());
    if (killed || version != v || !Call(onUpdate)) return;
    ++completedLoops;
    if (last) {
      Finish();
      return;
    }
    if (!Call(onStepComplete)) return;
    // The tolerance lets a loop end slightly early, which would make the remainder negative.
    position = std::max(0.0, over);
    // Only a jump back to the start resets per-loop records; a yoyo turns round where it is and
    // keeps them.
    if (loopType == LoopType::Restart) LoopRestarted();
    if (duration <= 0) return;  // a loop without length ends once per frame, never in a tight spin
  }
  Apply(Progress());
  if (killed || version != v) return;
  Call(onUpdate);
}

// The state is settled before the callbacks run, so they see a finished tween. If one of them
// restarts it, Call returns false and the automatic kill is skipped.
void TweenCore::Finish() {
  complete = true;
  playing = false;
  if (!Call(onStepComplete)) return;
  if (!Call(onComplete)) return;
  if (autoKill) Kill(true);
}

// A second call does nothing, so onKill runs at most once, even if it kills the tween again
// itself. Raising the version makes an Advance further up the call stack stop.
void TweenCore::Kill(bool callbacks) {
  if (killed) return;
  killed = true;
  playing = false;
  ++version;
  if (callbacks) Invoke(onKill);
}

// Callbacks can hold a handle to their own tween, which would keep the core alive through itself;
// clearing them breaks that circle.
void TweenCore::Release() {
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
  onWaypointChange = nullptr;
  DropFunctions();
}

void TweenCore::Restart(bool includeDelay) {
  if (killed) return;
  // Tells a running Advance or Finish, if this comes from one of its callbacks, that its run is
  // over.
  ++version;
  position = 0;
  completedLoops = 0;
  complete = false;
  playing = true;
  delayLeft = includeDelay ? delay : 0;
  // Capture is not repeated, so the tween replays from its first start values. One that has not
  // started yet waits for Advance to capture them.
  if (started && !TargetLost()) {
    LoopRestarted();
    Apply(Progress());
  }
}

void TweenCore::Complete() {
  // An endless tween has no last value to jump to, so it is left running.
  if (killed || complete || loops < 0 || TargetLost()) return;
  ++version;
  // Read after the raise above; otherwise this method's own change would look like a restart.
  const uint64_t v = version;
  delayLeft = 0;
  if (!started) {
    started = true;
    Capture();
    LoopRestarted();
  }
  // Makes Progress take the direction of the last loop. A yoyo of 2 loops gets 1 here, so raw 1
  // flips to 0 and the target ends back at its start. The skipped loops get no step callbacks of
  // their own; Finish makes a single one.
  completedLoops = std::max(0, loops - 1);
  position = duration;
  Apply(Progress());
  if (killed || version != v) return;
  completedLoops = std::max(1, loops);
  Finish();
}

void Launch(const std::shared_ptr<TweenCore>& core) {
  Engine* host = Engine::TryCurrent();
  if (!host) {
    Log::Error("A tween was created without a running host");
    // Marked as killed, the core turns every setter on the returned handle into a no-op.
    core->killed = true;
    return;
  }
  host->System<TweenSystem>().Add(core);
}

namespace {

Vec3 ReadPosition(const Node& n, bool local) { return local ? n.transform.localPosition() : n.transform.position(); }
void WritePosition(Node& n, bool local, const Vec3& p) {
  if (local) {
    n.transform.SetLocalPosition(p);
  } else {
    n.transform.SetPosition(p);
  }
}
Quat ReadRotation(const Node& n, bool local) { return local ? n.transform.localRotation() : n.transform.rotation(); }
void WriteRotation(Node& n, bool local, const Quat& q) {
  if (local) {
    n.transform.SetLocalRotation(q);
  } else {
    n.transform.SetRotation(q);
  }
}

// Adds Euler angles (degrees) to the rotation the node had at the start, about world or own axes.
class AddRotationTween final : public TweenCore {
 public:
  AddRotationTween(Node* node, Vec3 degrees, bool local, bool ownAxes)
      : node_(node), degrees_(degrees), local_(local), ownAxes_(ownAxes) {}

 protected:
  void Capture() override {
    if (Node* n = node_.Get()) start_ = ReadRotation(*n, local_);
  }
  void Apply(float eased) override {
    Node* n = node_.Get();
    if (!n) return;
    // The angles are scaled before the rotation is built, so 720 degrees really makes two turns
    // instead of collapsing into one orientation.
    Quat turn = Quat::Euler(degrees_ * eased);
    // Multiplying on the right turns about the node's own axes, on the left about the axes of the
    // space the start was read in.
    WriteRotation(*n, local_, ownAxes_ ? start_ * turn : turn * start_);
  }

 private:
  Ref<Node> node_;
  Vec3 degrees_;
  bool local_, ownAxes_;
  Quat start_;
};

class JumpTween final : public TweenCore {
 public:
  JumpTween(Node* node, Vec3 end, float power, int jumps, bool local)
      : node_(node), end_(end), power_(power), jumps_(std::max(0, jumps)), local_(local) {}

 protected:
  void Capture() override {
    if (Node* n = node_.Get()) start_ = ReadPosition(*n, local_);
    // A relative end can only be resolved here, once the start is known.
    target_ = relative ? start_ + end_ : end_;
  }
  void Apply(float eased) override {
    Node* n = node_.Get();
    if (!n) return;
    // Each hop is a parabola over its share of the progress: zero at both ends, `power` at its middle,
    // so the node lands exactly on the end point when the progress reaches 1.
    float s = eased * static_cast<float>(jumps_);
    float f = s - std::floor(s);
    // With 2 jumps and power 3, progress 0.25 gives s = 0.5, f = 0.5 and a lift of 4 * 0.25 * 3 =
    // 3. Zero jumps leave a straight slide.
    float lift = jumps_ > 0 ? 4.0f * f * (1.0f - f) * power_ : 0.0f;
    WritePosition(*n, local_, TweenLerp(start_, target_, eased) + Vec3::Up() * lift);
  }

 private:
  Ref<Node> node_;
  Vec3 end_;
  float power_;
  int jumps_;
  bool local_;
  Vec3 start_, target_;
};

class PathTween final : public TweenCore {
 public:
  PathTween(Node* node, std::vector<Vec3> points, const PathOptions& options)
      : node_(node), points_(std::move(points)), options_(options) {}

 protected:
  void Capture() override {
    Node* n = node_.Get();
    std::vector<Vec3> all;
    all.reserve(points_.size() + 1);
    // The node's own position becomes way point 0, so the first point passed in by the caller is
    // reported as index 1.
    all.push_back(n ? ReadPosition(*n, options_.local) : Vec3{});
    all.insert(all.end(), points_.begin(), points_.end());
    curve_ = PathCurve(std::move(all), options_.type, options_.closed, options_.resolution);
  }
  // -1 lies before every way point, so the one at fraction 0 is reported too when a loop starts.
  void LoopRestarted() override { lastPercent_ = -1; }
  void Apply(float eased) override {
    Node* n = node_.Get();
    if (!n) return;
    Vec3 here = curve_.PointAt(eased);
    WritePosition(*n, options_.local, here);
    if (options_.lookAhead) Face(*n, here, eased);
    // Comes last, so a handler finds the node already moved and turned, and nothing here runs
    // after a handler that killed the tween.
    ReportWaypoints(eased);
  }

 private:
  void Face(Node& n, const Vec3& here, float percent) {
    float ahead = std::max(*options_.lookAhead, 0.0001f);
    float at = percent + ahead;
    // An open path has nothing beyond its end, while a closed one wraps round by itself.
    if (!curve_.closed()) at = std::min(at, 1.0f);
    Vec3 dir = curve_.PointAt(at) - here;
    // At the end of an open path the point ahead is the current one, so the curve's own direction
    // is used instead.
    if (dir.SqrMagnitude() < 1e-10f) dir = curve_.DirectionAtDistance(percent * curve_.length());
    if (options_.mode == PathMode::TopDown2D) dir.y = 0;
    // Flattening can leave no direction, for instance on a vertical stretch; the node then keeps
    // its rotation.
    if (dir.SqrMagnitude() < 1e-10f) return;
    WriteRotation(n, options_.local, Quat::LookRotation(dir));
  }
  // Reports every way point passed since the last update, in the order the target passed them.
  void ReportWaypoints(float p) {
    const float from = lastPercent_;
    // Stored before any handler runs: a restart from a handler sets this back to -1, and a later
    // write would undo that.
    lastPercent_ = p;
    const int count = static_cast<int>(curve_.points().size());
    if (p > from) {
      for (int i = 0; i < count; ++i) {
        float w = curve_.WayPointPercent(static_cast<size_t>(i));
        // The range leaves out `from` and includes `p`, so a way point hit exactly is reported
        // once. Moving from 0.25 to 0.5 reports the one at 0.5 and not the one at 0.25.
        if (w > from && w <= p && !ReachWaypoint(i)) return;
      }
    } else if (p < from) {
      for (int i = count - 1; i >= 0; --i) {
        float w = curve_.WayPointPercent(static_cast<size_t>(i));
        if (w < from && w >= p && !ReachWaypoint(i)) return;
      }
    }
  }

  Ref<Node> node_;
  std::vector<Vec3> points_;
  PathOptions options_;
  PathCurve curve_;
  float lastPercent_ = -1;
};

}  // namespace
}  // namespace tween_detail

using tween_detail::TweenCore;

namespace {

bool Usable(const Node* node, const char* kind) {
  if (node) return true;
  Log::Error("A ", kind, " tween was asked for without a node");
  return false;
}

Tween& Targeted(Tween& t, Node* node) { return t.SetTarget(node); }

}  // namespace

Tween Tween::Move(Node* node, Vec3 end, float duration) {
  if (!Usable(node, "move")) return {};
  // The lambdas outlive this call, so they hold a Ref instead of the raw pointer; once the node is
  // gone, reads give a default and writes do nothing.
  Ref<Node> ref(node);
  Tween t = To<Vec3>([ref] { return ref ? ref.Get()->transform.position() : Vec3{}; },
                     [ref](Vec3 v) { if (Node* n = ref.Get()) n->transform.SetPosition(v); }, end, duration);
  return Targeted(t, node);
}

Tween Tween::LocalMove(Node* node, Vec3 end, float duration) {
  if (!Usable(node, "move")) return {};
  Ref<Node> ref(node);
  Tween t = To<Vec3>([ref] { return ref ? ref.Get()->transform.localPosition() : Vec3{}; },
                     [ref](Vec3 v) { if (Node* n = ref.Get()) n->transform.SetLocalPosition(v); }, end, duration);
  return Targeted(t, node);
}

namespace {

Tween RotateTween(Node* node, Vec3 end, float duration, RotateMode mode, bool local) {
  Ref<Node> ref(node);
  switch (mode) {
    // Interpolates the angles themselves, so going from 0 to 720 passes through 360 and makes two
    // full turns.
    case RotateMode::FastBeyond360: {
      Tween t = Tween::To<Vec3>(
          [ref, local] { return ref ? tween_detail::ReadRotation(*ref.Get(), local).EulerAngles() : Vec3{}; },
          [ref, local](Vec3 v) { if (Node* n = ref.Get()) tween_detail::WriteRotation(*n, local, Quat::Euler(v)); },
          end, duration);
      return Targeted(t, node);
    }
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: {
      auto core = std::make_shared<tween_detail::AddRotationTween>(node, end, local, mode == RotateMode::LocalAxisAdd);
      core->duration = duration;
      tween_detail::Launch(core);
      return Tween::Wrap(core).SetTarget(node);
    }
    case RotateMode::Fast:
    default: {
      Tween t = Tween::To<Quat>(
          [ref, local] { return ref ? tween_detail::ReadRotation(*ref.Get(), local) : Quat{}; },
          [ref, local](Quat q) { if (Node* n = ref.Get()) tween_detail::WriteRotation(*n, local, q); },
          Quat::Euler(end), duration);
      return Targeted(t, node);
    }
  }
}

}  // namespace

Tween Tween::Rotate(Node* node, Vec3 endDegrees, float duration, RotateMode mode) {
  if (!Usable(node, "rotation")) return {};
  return RotateTween(node, endDegrees, duration, mode, false);
}

Tween Tween::LocalRotate(Node* node, Vec3 endDegrees, float duration, RotateMode mode) {
  if (!Usable(node, "rotation")) return {};
  return RotateTween(node, endDegrees, duration, mode, true);
}

Tween Tween::Scale(Node* node, Vec3 end, float duration) {
  if (!Usable(node, "scale")) return {};
  Ref<Node> ref(node);
  Tween t = To<Vec3>([ref] { return ref ? ref.Get()->transform.localScale() : Vec3::One(); },
                     [ref](Vec3 v) { if (Node* n = ref.Get()) n->transform.SetLocalScale(v); }, end, duration);
  return Targeted(t, node);
}

Tween Tween::Jump(Node* node, Vec3 end, float power, int jumps, float duration) {
  if (!Usable(node, "jump")) return {};
  auto core = std::make_shared<tween_detail::JumpTween>(node, end, power, jumps, false);
  core->duration = duration;
  tween_detail::Launch(core);
  // If Launch found no host, the core is already killed and SetTarget does nothing.
  return Wrap(core).SetTarget(node);
}

Tween Tween::LocalJump(Node* node, Vec3 end, float power, int jumps, float duration) {
  if (!Usable(node, "jump")) return {};
  auto core = std::make_shared<tween_detail::JumpTween>(node, end, power, jumps, true);
  core->duration = duration;
  tween_detail::Launch(core);
  return Wrap(core).SetTarget(node);
}

Tween Tween::Path(Node* node, std::vector<Vec3> points, float duration, const PathOptions& options) {
  if (!Usable(node, "path")) return {};
  auto core = std::make_shared<tween_detail::PathTween>(node, std::move(points), options);
  core->duration = duration;
  tween_detail::Launch(core);
  return Wrap(core).SetTarget(node);
}

// Null for an empty handle and for a killed tween alike, so callers need just one test.
TweenCore* Tween::Live() const { return core_ && !core_->killed ? core_.get() : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  if (auto* c = Live()) c->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Live()) {
    // Any negative count means endless, and 0 is raised to one loop.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* c = Live()) {
    c->delay = std::max(0.0f, seconds);
    // After the start, a new delay is only kept for a later Restart that includes it.
    if (!c->started) c->delayLeft = c->delay;
  }
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  if (auto* c = Live()) c->timeScale = std::max(0.0f, scale);
  return *this;
}
Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (auto* c = Live()) c->independentOfTimeScale = independentOfTimeScale;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Live()) c->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // JumpTween reads this once, in Capture, so it has to be set before the first step.
  if (auto* c = Live()) c->relative = relative;
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (auto* c = Live()) {
    // The id is stored rather than the pointer, so nothing dangles when the target is destroyed.
    c->target = target ? target->id() : ObjectId{};
    c->hasTarget = target != nullptr;
  }
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* c = Live()) c->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto* c = Live()) c->onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* c = Live()) c->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* c = Live()) c->onKill = std::move(callback);
  return *this;
}
Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
  if (auto* c = Live()) c->onWaypointChange = std::move(callback);
  return *this;
}

void Tween::Play() {
  // A finished tween stays finished; only Restart runs it again.
  if (auto* c = Live(); c && !c->complete) c->playing = true;
}
void Tween::Pause() {
  if (auto* c = Live()) c->playing = false;
}
void Tween::Restart(bool includeDelay) {
  if (auto* c = Live()) c->Restart(includeDelay);
}
void Tween::Complete() {
  if (auto* c = Live()) c->Complete();
}
void Tween::Kill(bool complete) {
  auto* c = Live();
  if (!c) return;
  auto keep = core_;  // callbacks may drop this handle
  if (complete) c->Complete();
  // With autoKill set, Complete has usually killed the core by now, and this call then returns at
  // once.
  c->Kill(true);
}

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
  auto* c = Live();
  return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
  auto* c = Live();
  return c && c->complete;
}
float Tween::timeScale() const {
  auto* c = Live();
  return c ? c->timeScale : 0.0f;
}
float Tween::Elapsed() const {
  auto* c = Live();
  // Time within the current loop, without the delay or earlier loops.
  return c ? static_cast<float>(c->position) : 0.0f;
}
float Tween::Duration() const {
  auto* c = Live();
  return c ? c->duration : 0.0f;
}
int Tween::CompletedLoops() const {
  auto* c = Live();
  return c ? c->completedLoops : 0;
}

namespace {

int ForTarget(const Object* target, const std::function<void(TweenCore&)>& f) {
  Engine* host = Engine::TryCurrent();
  if (!target || !host) return 0;
  TweenSystem* system = host->FindSystem<TweenSystem>();
  // No tween system in the host means there is nothing to act on, hence 0.
  return system ? system->ForTarget(target->id(), f) : 0;
}

}  // namespace

int Tween::Kill(const Object* target, bool complete) {
  return ForTarget(target, [complete](TweenCore& c) {
    if (complete) c.Complete();
    c.Kill(true);
  });
}
int Tween::Pause(const Object* target) {
  return ForTarget(target, [](TweenCore& c) { c.playing = false; });
}
int Tween::Play(const Object* target) {
  return ForTarget(target, [](TweenCore& c) {
    if (!c.complete) c.playing = true;
  });
}
int Tween::Count(const Object* target) {
  // An empty action leaves the tweens as they are; only the returned number matters.
  return ForTarget(target, [](TweenCore&) {});
}

}  // namespace engine
