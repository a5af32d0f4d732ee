/*
 * Checks the core of tweening: easing, loops, delays, clocks, rotation, jumps, control by node,
 * and what happens when a tween or its target goes away. A Tween is a handle set up by chained
 * calls, while the tween itself runs in the host's TweenSystem as the fixture steps frames. It
 * reads its start value at its first update, so a node may still be moved before that. A finished
 * tween is removed unless SetAutoKill(false) was given, and calls through a handle to a removed
 * tween do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Tweens : public EngineTest {
 protected:
  // Counts the tweens the host still holds, so a test can show that none was left behind.
  size_t Live() { return host().System<TweenSystem>().ActiveCount(); }
};

// The ease test below walks this list, so an ease that is not in it gets no check of its end
// values.
constexpr Ease AllEases[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,    Ease::OutCirc,
    Ease::InOutCirc, Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};

}  // namespace

TEST_F(Tweens, EveryEaseStartsAndEndsExactlyOnItsValues) {
  for (Ease e : AllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    // The comparison is exact on purpose. The usual exponential curve, for one, gives 2^-10 at 0
    // and would leave a small jump at the start.
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << "progress is clamped";
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // A tween with this ease lands on an end value that a plain lerp would miss by rounding.
    float value = 0.1f;
    // The getter and setter capture value by reference, so the tween has to be over before this
    // round ends. Its 0.5 s match the wait below.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 0.3f, 0.5f).SetEase(e);
    Seconds(0.5);
    EXPECT_EQ(value, 0.3f);
  }
  struct Mid {
    Ease ease;
    float t, expected;
  };
  // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and 0.75 mirrors it as 0.875. OutBounce first touches
  // 1 at 1 / 2.75, where its first arc ends.
  for (Mid m : {Mid{Ease::Linear, 0.25f, 0.25f}, Mid{Ease::InQuad, 0.5f, 0.25f}, Mid{Ease::OutQuad, 0.5f, 0.75f},
                Mid{Ease::InOutQuad, 0.25f, 0.125f}, Mid{Ease::InOutQuad, 0.75f, 0.875f},
                Mid{Ease::InCubic, 0.5f, 0.125f}, Mid{Ease::OutBounce, 1.0f / 2.75f, 1.0f}}) {
    EXPECT_NEAR(EaseValue(m.ease, m.t), m.expected, 1e-6f) << static_cast<int>(m.ease);
  }
}

TEST_F(Tweens, LoopsDelayAndClocksPlaceTheValueAsTabled) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float delay;
    float gameTimeScale;
    bool independent;
    double realSeconds;
    float expected;
    int stepCompletes;
  };
  // The move goes from 0 to 1 in 1 s, so x is the fraction of the loop. After 1.25 s a yoyo is a
  // quarter of the way back, at 0.75 with one step complete. With a delay of 0.5 s, 0.75 s leave
  // 0.25 s of movement. A finite tween that ran out stays at its last value, which is 0 after two
  // yoyo loops.
  const Case cases[] = {
      {"one loop halfway", 1, LoopType::Restart, 0, 1, false, 0.5, 0.5f, 0},
      {"second restart loop", 2, LoopType::Restart, 0, 1, false, 1.25, 0.25f, 1},
      {"second yoyo loop runs back", 2, LoopType::Yoyo, 0, 1, false, 1.25, 0.75f, 1},
      {"two yoyo loops end at the start", 2, LoopType::Yoyo, 0, 1, false, 3, 0.0f, 2},
      {"endless restart", -1, LoopType::Restart, 0, 1, false, 3.25, 0.25f, 3},
      {"delay holds the start", 1, LoopType::Restart, 0.5f, 1, false, 0.75, 0.25f, 0},
      {"delay not yet over", 1, LoopType::Restart, 0.5f, 1, false, 0.25, 0.0f, 0},
      {"game time at half speed", 1, LoopType::Restart, 0, 0.5f, false, 1, 0.5f, 0},
      {"real time ignores the game's scale", 1, LoopType::Restart, 0, 0.5f, true, 1, 1.0f, 1},
      {"real time runs while the game is paused", 1, LoopType::Restart, 0, 0, true, 0.5, 0.5f, 0},
      {"game time stops while paused", 1, LoopType::Restart, 0, 0, false, 0.5, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seconds counts real time, so at scale 0.5 one second moves an ordinary tween by half, while
    // one with SetUpdate(true) goes the whole way.
    Time::SetTimeScale(c.gameTimeScale);
    Node* n = Make(c.name);
    int steps = 0;
    Tween::LocalMove(n, {1, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .SetDelay(c.delay)
        .SetUpdate(c.independent)
        .OnStepComplete([&] { ++steps; });
    Seconds(c.realSeconds);
    EXPECT_NEAR(n->transform.localPosition().x, c.expected, 1e-4f);
    EXPECT_EQ(steps, c.stepCompletes);
    // Removes tweens that are still running, the endless one among them, because their callback
    // refers to this round's steps.
    Tween::Kill(n);
  }
}

TEST_F(Tweens, RotationsTurnAsFarAsTheirModeSays) {
  struct Case {
    RotateMode mode;
    Vec3 degrees;
    float expectedTurn;  // summed signed turn about the up axis, degrees
  };
  const Case cases[] = {
      {RotateMode::FastBeyond360, {0, 720, 0}, 720},
      {RotateMode::LocalAxisAdd, {0, 720, 0}, 720},
      {RotateMode::WorldAxisAdd, {0, -450, 0}, -450},
      {RotateMode::Fast, {0, 270, 0}, -90},  // the short way round
      {RotateMode::Fast, {0, 720, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedTurn);
    Node* n = Make("spinner");
    Tween t = Tween::LocalRotate(n, c.degrees, 2.0f, c.mode).SetEase(Ease::Linear);
    // The turn is summed frame by frame because the final direction cannot tell two full turns
    // from none. The fastest case, 720 degrees in 2 s, makes 6 degrees a frame, far below the 180
    // at which a signed angle becomes ambiguous.
    float turned = 0;
    Vec3 last = n->transform.forward();
    // Ends because a completed tween is removed, which makes its handle inactive.
    while (t.IsActive()) {
      Frames(1);
      Vec3 now = n->transform.forward();
      turned += Vec3::SignedAngle(last, now, Vec3::Up());
      last = now;
    }
    EXPECT_NEAR(turned, c.expectedTurn, 0.05f);
  }
}

TEST_F(Tweens, SpinAboutTheLocalAxisKeepsGoingAndIsKeptAfterItsLoops) {
  // The thrown fruit's spin: 360 degrees about local z every 2 s, restarting without end.
  Node* fruit = Make("fruit");
  // Tilts the fruit first, so that its local z differs from the world's z and a spin about the
  // wrong axis would show.
  fruit->transform.SetLocalRotation(Quat::Euler(90, 0, 0));
  Tween spin = Tween::LocalRotate(fruit, {0, 0, 360}, 2.0f, RotateMode::LocalAxisAdd)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart)
                   .SetAutoKill(false);
  Seconds(5);  // two and a half turns
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_EQ(spin.CompletedLoops(), 2);
  // At 180 degrees a second, 5 s make two full loops and half a turn. Multiplying the spin on the
  // right applies it about the tilted local axis.
  EXPECT_TRUE(fruit->transform.localRotation() == Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 180));
  fruit->SetActive(false);
  // The sixth second completes the third turn, which brings the rotation back to its start.
  Seconds(1);
  EXPECT_TRUE(fruit->transform.localRotation() == Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 0))
      << "tweens keep running on switched-off objects";
  // A finite tween kept after completing can be restarted.
  Tween once = Tween::LocalMove(fruit, {0, 2, 0}, 0.5f).SetAutoKill(false);
  // Waits a little longer than the 0.5 s move, so it is complete but still held by its handle.
  Seconds(0.6);
  EXPECT_TRUE(once.IsActive());
  EXPECT_TRUE(once.IsComplete());
  EXPECT_FALSE(once.IsPlaying());
  // No frame runs before the next check, so Restart itself has to write the start value back.
  once.Restart();
  EXPECT_EQ(fruit->transform.localPosition(), Vec3::Zero()) << "restart puts the start value back";
  EXPECT_TRUE(once.IsPlaying());
}

TEST_F(Tweens, AJumpLandsExactlyOnItsEndPointWhenItsDurationIsOver) {
  struct Case {
    int jumps;
    float power;
    float duration;
    Ease ease;
  };
  // 0.71 s is 42.6 frames, so that jump ends in frame 43, slightly after its exact time, and must
  // still land on the point.
  const Case cases[] = {
      {1, 2.0f, 1.0f, Ease::OutQuad},   // the default ease
      {3, 1.0f, 0.7f, Ease::Linear},
      {2, 4.5f, 0.71f, Ease::InOutQuad},  // not a whole number of frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jumps);
    Node* n = Make("mango");
    n->transform.SetPosition({1, 0.5f, 2});
    // The end lies 0.4 below the start, so the line under the arc falls as the jump goes on.
    const Vec3 end{-3.3f, 0.1f, 7.7f};
    bool completed = false;
    float highest = -1e9f;
    double completedAt = -1;
    Tween::Jump(n, end, c.power, c.jumps, c.duration).SetEase(c.ease).OnComplete([&] {
      completed = true;
      completedAt = host().clock().time;
    });
    double start = host().clock().time;
    // The limit of 2 s stops the loop if OnComplete does not come, and the assertion below then
    // reports it.
    while (!completed && host().clock().time - start < 2) {
      Frames(1);
      highest = std::max(highest, n->transform.position().y);
    }
    ASSERT_TRUE(completed);
    // Completion belongs to the first frame at or after the duration, so it may come up to one
    // frame late but not early.
    EXPECT_NEAR(completedAt - start, c.duration, 1.0 / 60.0 + 1e-6);
    EXPECT_GE(completedAt - start, c.duration - 1e-6);
    Vec3 p = n->transform.position();
    // Compared float by float, so no tolerance in a vector comparison could hide a near miss.
    EXPECT_EQ(p.x, end.x);
    EXPECT_EQ(p.y, end.y);
    EXPECT_EQ(p.z, end.z);
    // The height is sampled once a frame and the line is falling, so the highest sample stays a
    // little short of the full power. The bound of 80 percent allows for both.
    EXPECT_GT(highest, 0.5f + c.power * 0.8f) << "it rises about `power` above its line";
    EXPECT_LT(highest, 0.5f + c.power + 0.01f);
  }
}

TEST_F(Tweens, PauseAndPlayReachEveryTweenOfATargetAndNoOther) {
  Node* a = Make("a");
  Node* b = Make("b");
  float custom = 0;
  Tween move = Tween::Move(a, {10, 0, 0}, 10).SetEase(Ease::Linear);
  Tween::Scale(a, 2.0f, 10).SetEase(Ease::Linear);
  // A tween over a plain value has no node of its own. SetTarget is what lets the calls by node
  // find it.
  Tween::To<float>([&] { return custom; }, [&](float v) { custom = v; }, 10, 10).SetEase(Ease::Linear).SetTarget(a);
  Tween other = Tween::Move(b, {10, 0, 0}, 10).SetEase(Ease::Linear);
  Seconds(1);
  EXPECT_EQ(Tween::Count(a), 3);

  EXPECT_EQ(Tween::Pause(a), 3);
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_TRUE(move.IsActive()) << "paused is not gone";
  // Two seconds pass while these are paused. The position stays at 1, the scale at 1.1 on its way
  // from 1 to 2, and the custom value at 1, while b moves on to 3.
  Seconds(2);
  EXPECT_NEAR(a->transform.position().x, 1, 1e-4f);
  EXPECT_NEAR(a->transform.localScale().x, 1.1f, 1e-4f);
  EXPECT_NEAR(custom, 1, 1e-4f);
  EXPECT_NEAR(b->transform.position().x, 3, 1e-4f);

  EXPECT_EQ(Tween::Play(a), 3);
  Seconds(1);
  EXPECT_NEAR(a->transform.position().x, 2, 1e-4f) << "play goes on from where the pause held it";
  EXPECT_NEAR(custom, 2, 1e-4f);

  EXPECT_EQ(Tween::Kill(a), 3);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(Tween::Count(a), 0);
  EXPECT_TRUE(other.IsPlaying());
  // A null target matches nothing, although b's tween is still running.
  EXPECT_EQ(Tween::Pause(nullptr), 0);
}

TEST_F(Tweens, ATweenWhoseTargetWasDestroyedStopsWithoutTouchingIt) {
  struct Case {
    const char* name;
    bool destroyNow;  // else destroyed at the end of the frame
  };
  for (Case c : {Case{"destroyed at once", true}, Case{"destroyed at the end of a frame", false}}) {
    SCOPED_TRACE(c.name);
    Node* n = Make("victim");
    int sets = 0, completes = 0, kills = 0, updates = 0;
    // The target alone ties this tween to the node. Its lambdas touch local counters, so they can
    // record updates without using a destroyed node.
    Tween custom = Tween::To<float>([] { return 0.0f; }, [&](float) { ++sets; }, 1, 1)
                       .SetTarget(n)
                       .OnComplete([&] { ++completes; })
                       .OnKill([&] { ++kills; })
                       .OnUpdate([&] { ++updates; });
    Tween path = Tween::Path(n, {{1, 0, 0}, {2, 0, 0}}, 1, {.lookAhead = 0.01f});
    Tween jump = Tween::Jump(n, {0, 0, 5}, 1, 1, 1);
    // Lets the tweens start before the target goes, so that running ones are tested.
    Frames(2);
    int setsBefore = sets, updatesBefore = updates;
    // Destroy takes effect at the end of the frame, so the tweens get one more update in it.
    // DestroyNow leaves them none, which is the 0 or 1 added to the counts below.
    if (c.destroyNow) {
      host().DestroyNow(n);
    } else {
      host().Destroy(n);
    }
    Frames(1);
    Seconds(2);
    EXPECT_EQ(sets, setsBefore + (c.destroyNow ? 0 : 1)) << "only the frame before the destroy took effect";
    EXPECT_EQ(updates, updatesBefore + (c.destroyNow ? 0 : 1));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0) << "no callback of a tween whose target is gone";
    EXPECT_FALSE(custom.IsActive());
    EXPECT_FALSE(path.IsActive());
    EXPECT_FALSE(jump.IsActive());
    EXPECT_EQ(Live(), 0u);
    custom.Pause();  // inert
    custom.SetTimeScale(3).Restart();
  }
  // Covers both rounds: neither losing the target nor using the dead handles afterwards may log an
  // error.
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(Tweens, AKilledHandleIsInertAndCallbacksMayKillOrRestartTheirOwnTween) {
  // A default-made handle refers to no tween. Calls on it have no effect, and its setters can
  // still be chained.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Play();
  none.Kill();
  none.SetEase(Ease::InQuad).OnComplete([] {});
  EXPECT_FALSE(none);

  Node* n = Make("n");
  int kills = 0;
  Tween t = Tween::Move(n, {1, 0, 0}, 1).OnKill([&] { ++kills; });
  t.Kill();
  // The second Kill finds nothing to end, so OnKill is told once.
  t.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsPlaying());
  // A copied handle refers to the same tween, so it is dead too and Restart cannot bring it back.
  Tween copy = t;
  copy.Restart();
  EXPECT_FALSE(copy.IsActive());

  // A tween that kills itself from its update stops at once; one that restarts itself keeps going.
  int updates = 0;
  Tween self;
  // The assignment is done before a frame runs, so the callback finds the handle already set.
  self = Tween::Move(n, {1, 0, 0}, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  Seconds(1);
  EXPECT_EQ(updates, 3);
  int completes = 0;
  Tween again;
  // With auto-kill off the tween survives its completion and can be started again from the
  // callback. Three runs of 0.25 s fit well into the 1.5 s below.
  again = Tween::LocalMove(n, {0, 0, 1}, 0.25f).SetAutoKill(false).OnComplete([&] {
    if (++completes < 3) again.Restart();
  });
  Seconds(1.5);
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(again.IsComplete());

  // Completing a tween jumps to its end value and tells its listeners.
  bool done = false;
  Tween finish = Tween::LocalMove(n, {5, 5, 5}, 10).OnComplete([&] { done = true; });
  // No frame runs here, so Complete itself writes the end value, calls the listener and removes
  // the tween, 10 s early.
  finish.Complete();
  EXPECT_TRUE(done);
  EXPECT_EQ(n->transform.localPosition(), (Vec3{5, 5, 5}));
  EXPECT_FALSE(finish.IsActive()) << "removed once complete";
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(Tweens, ANewTweenStartsFromTheValueItFindsInTheFrameAfterItsCreation) {
  Node* n = Make("n");
  n->transform.SetLocalPosition({1, 0, 0});
  // SetRelative makes the 3 an offset from the start. The start is read as 2 at the first update,
  // so the tween ends at 5 and not at 3 or 4.
  Tween t = Tween::LocalMove(n, {3, 0, 0}, 1).SetEase(Ease::Linear).SetRelative();
  n->transform.SetLocalPosition({2, 0, 0});  // moved before the tween's first update
  Frames(1);
  EXPECT_NEAR(n->transform.localPosition().x, 2 + 3.0f / 60, 1e-5f) << "start read at the first update, end relative to it";
  Seconds(1);
  EXPECT_EQ(n->transform.localPosition().x, 5.0f);
  // Without a node to move, the call returns an inactive handle and logs a message.
  EXPECT_EQ(Tween::Move(nullptr, {}, 1).IsActive(), false);
  EXPECT_TRUE(log_.Contains("without a node"));
}
