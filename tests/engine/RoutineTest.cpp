/*
 * Checks how the engine runs coroutine routines and delayed method calls that belong to
 * components. Worker's routines append to a trace or bump a counter; a test starts them, lets the
 * fixture advance frames or seconds, and compares the trace with the expected order. Later tests
 * destroy the owner while its routine runs, or start routines on a node that is being torn down,
 * and then ask the host how many are left. Frame-exact expectations depend on the frames run
 * beforehand, so an extra Frames call shifts them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Worker : public Component {
  ENGINE_COMPONENT(Worker)
 public:
  std::vector<std::string> trace;
  int calls = 0;
  bool flag = false;

  // The tests reach these methods by string, through StartRoutine("Named"), CallLater("Ping") and
  // CallMethod("Count", 5). A name absent from this table, such as "Missing", is logged and
  // nothing gets scheduled.
  static void RegisterMethods(MethodTable& m) {
    m.Add("Ping", &Worker::Ping);
    m.Add("Count", &Worker::Count);
    m.Add("Named", &Worker::Named);
  }
  void Ping() { ++calls; trace.push_back("ping@" + std::to_string(Time::frameCount())); }
  void Count(int by) { calls += by; }

  Routine Named() {
    trace.push_back("named-start");
    co_await Seconds(10);
    trace.push_back("named-end");
  }
  Routine WaitSeconds(float s) {
    trace.push_back("start");
    co_await Seconds(s);
    // The frame number in the entry lets a test tell a wait that ended on the next frame from one
    // that ended at once.
    trace.push_back("after@" + std::to_string(Time::frameCount()));
  }
  Routine WaitReal(float s) {
    co_await RealSeconds(s);
    trace.push_back("real");
  }
  Routine WaitUntilFlag() {
    // The predicate captures `this`, not a copy of `flag`, so a change the test makes between
    // frames is seen by the waiting routine.
    co_await Until([this] { return flag; });
    trace.push_back("until");
    co_await While([this] { return flag; });
    trace.push_back("while");
  }
  Routine EndAndFixed() {
    co_await EndOfFrame();
    trace.push_back("end@" + std::to_string(Time::frameCount()));
    co_await NextFixedStep();
    trace.push_back("fixed");
  }
  Routine Child() {
    co_await NextFrame();
    trace.push_back("child");
  }
  Routine Parent() {
    // Awaiting a routine suspends this one until the child has finished, which puts "child" before
    // "parent" in the trace.
    co_await Child();
    trace.push_back("parent");
  }
  // Lives in the coroutine frame of Long, whose loop has no exit. "unwound" can therefore appear
  // only when the frame itself is destroyed, which is how a test sees that stopping a routine
  // cleans up its locals. The vector behind `t` must outlive that frame.
  struct Guarded {
    std::vector<std::string>* t;
    ~Guarded() { t->push_back("unwound"); }
  };
  Routine Long() {
    Guarded g{&trace};
    for (;;) {
      co_await NextFrame();
      trace.push_back("tick");
    }
  }
};

class Routines : public EngineTest {
 protected:
  // Initialised after the EngineTest base, so Make can already be used here. GoogleTest builds a
  // new fixture for each test, so every test starts with an empty trace.
  Worker* w = Make("w")->AddComponent<Worker>();
};

}  // namespace

TEST_F(Routines, FirstPartRunsInsideStartAndZeroOrNegativeWaitsFinishNextFrame) {
  // Brings the frame count to 1 before the routines start, so a wait that ends on the next frame
  // is traced as "after@2".
  Frames(1);
  w->StartRoutine(w->WaitSeconds(0));
  w->StartRoutine(w->WaitSeconds(-1));
  EXPECT_EQ(w->trace, (std::vector<std::string>{"start", "start"}));
  Frames(1);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"start", "start", "after@2", "after@2"}));
}

TEST_F(Routines, SecondsFollowTimeScaleAndRealSecondsDoNot) {
  Time::SetTimeScale(0.5f);
  w->StartRoutine(w->WaitSeconds(1));
  w->StartRoutine(w->WaitReal(1));
  // Inside this fixture Seconds advances the engine, while in Worker's routines the same name
  // makes something to await. At half speed 1.05 real seconds are about 0.525 game seconds: the
  // real wait is over, the game-time wait is not. Another second brings game time to about 1.025
  // and ends it.
  Seconds(1.05);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "real"), 1);
  EXPECT_EQ(w->trace.size(), 2u) << "game-time wait still running at half speed";
  Seconds(1.0);
  EXPECT_EQ(w->trace.size(), 3u);
}

TEST_F(Routines, StopForGoodWhenTheNodeIsDeactivatedButNotWhenTheComponentIsDisabled) {
  RoutineHandle h = w->StartRoutine(w->Long());
  Frames(2);
  // The third tick comes while the component is disabled, so two frames before this line and one
  // after it give 3.
  w->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 3);
  w->node().SetActive(false);
  // No frame runs between the deactivation and this check, so the routine has to be stopped inside
  // SetActive.
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(w->trace.back(), "unwound") << "stopping runs the routine's destructors";
  // Switching the node back on does not revive the routine: the tick count stays at 3.
  w->node().SetActive(true);
  Frames(2);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 3);
  // And an inactive node cannot start one.
  w->node().SetActive(false);
  EXPECT_FALSE(w->StartRoutine(w->Long()).Running());
  EXPECT_TRUE(log_.Contains("inactive"));
}

TEST_F(Routines, PredicateEndOfFrameFixedAndChildWaits) {
  w->StartRoutine(w->WaitUntilFlag());
  Frames(3);
  EXPECT_TRUE(w->trace.empty());
  w->flag = true;
  // One frame ends the first wait only. `flag` is still true when the routine reaches While, so it
  // stays there until the flag drops.
  Frames(1);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"until"}));
  w->flag = false;
  Frames(1);
  EXPECT_EQ(w->trace.back(), "while");

  w->trace.clear();
  Frames(1);
  w->StartRoutine(w->EndAndFixed());
  EXPECT_TRUE(w->trace.empty());
  host().RunFrames(1);  // frame started after the wait: end of this frame
  EXPECT_EQ(w->trace.front(), "end@" + std::to_string(Time::frameCount()));
  Frames(3);
  EXPECT_EQ(w->trace.back(), "fixed");

  w->trace.clear();
  w->StartRoutine(w->Parent());
  Frames(3);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Routines, StartAndStopByName) {
  EXPECT_TRUE(w->StartRoutine("Named").Running());
  // Runs beside "Named" to show that stopping by name leaves the owner's other routines alone.
  w->StartRoutine(w->Long());
  w->StopRoutine("Named");
  Frames(1);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 1) << "other routines keep running";
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "named-end"), 0);
  EXPECT_FALSE(w->StartRoutine("Nope").Running());
  EXPECT_TRUE(log_.Contains("Nope"));
  w->StopAllRoutines();
  Frames(1);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 1);
}

TEST_F(Routines, DelayedCallsSurviveDeactivationAndDieWithTheNode) {
  w->CallLater("Ping", 0.5f);
  // Unlike a routine, a delayed call outlives the deactivation of its node: 0.6 seconds pass the
  // 0.5 delay and Ping still runs.
  w->node().SetActive(false);
  EXPECT_TRUE(w->HasPendingCall("Ping"));
  Seconds(0.6);
  EXPECT_EQ(w->calls, 1);

  w->node().SetActive(true);
  w->CallLater("Ping", 0.5f);
  host().Destroy(&w->node());
  Frames(1);
  Seconds(1.0);
  // The worker went with its node, so `w` must not be used any more; only the host can be asked.
  EXPECT_EQ(host().PendingCallCount(), 0u);
}

TEST_F(Routines, ZeroDelayNeverRunsInlineAndUnknownNamesAreLogged) {
  Frames(1);
  w->CallLater("Ping", 0);
  EXPECT_EQ(w->calls, 0);
  Frames(1);
  EXPECT_EQ(w->calls, 1);
  w->CallLater("Missing", 1);
  // Without a name this asks about any pending call. Ping has already run and "Missing" was
  // refused, so none is left.
  EXPECT_FALSE(w->HasPendingCall());
  EXPECT_TRUE(log_.Contains("Missing"));
}

TEST_F(Routines, RepeatingCallsRunInDueOrderAndCancel) {
  // The first call comes after 0.1 seconds and the rest every 0.25. The fifth would be due at 1.1,
  // so one second holds four.
  w->CallRepeating("Ping", 0.1f, 0.25f);
  Seconds(1.0);
  EXPECT_EQ(w->calls, 4);  // 0.1, 0.35, 0.6, 0.85
  w->CancelCalls("Ping");
  EXPECT_FALSE(w->HasPendingCall("Ping"));
  Seconds(1.0);
  EXPECT_EQ(w->calls, 4);
  EXPECT_EQ(w->node().CallMethod("Count", 5), 1);
  EXPECT_EQ(w->calls, 9);
}

namespace {

// A routine that ends its own owner part-way through. From then on the host must not reach the owner:
// the routine stops at its next wait and the report of a throw still names the owner's type.
class Doomed : public Component {
  ENGINE_COMPONENT(Doomed)
 public:
  // The arguments are taken by value and so live in the coroutine frame. That keeps `act` and
  // `throwAfter` usable after the component is gone, whereas a member read after `act` would not
  // be. With `waitFirst` false, `act` runs inside StartRoutine.
  Routine Run(bool waitFirst, std::function<void(Doomed&)> act, bool throwAfter) {
    if (waitFirst) co_await NextFrame();
    act(*this);  // `this` may be gone from here on
    if (throwAfter) throw std::runtime_error("after the end");
    co_await NextFrame();
  }
};

// Started in OnEnable, touches its component every frame.
class Heir : public Component {
  ENGINE_COMPONENT(Heir)
 public:
  // Points to a counter owned by the test, so ticks can still be read after the component is
  // destroyed. Tick dereferences it unchecked, so it must be set before the first frame resumes
  // the routine.
  int* ticks = nullptr;
  bool leavesAnHeir = false;  // adds another heir to its node when disabled
  void OnEnable() override { StartRoutine(Tick()); }
  void OnDisable() override {
    if (leavesAnHeir) Bequeath(node(), ticks, true);
  }
  static Heir* Bequeath(Node& to, int* ticks, bool leaves) {
    auto* h = to.AddComponent<Heir>();
    // OnEnable may already have started Tick by now. That works because Tick waits for a frame
    // before it touches `ticks`.
    h->ticks = ticks;
    h->leavesAnHeir = leaves;
    return h;
  }

 private:
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      ++*ticks;
    }
  }
};

// Runs `onDisable` when its node is switched off or destroyed.
class Testator : public Component {
  ENGINE_COMPONENT(Testator)
 public:
  std::function<void(Node&)> onDisable;
  void OnDisable() override {
    if (onDisable) onDisable(node());
  }
};

}  // namespace

TEST_F(Routines, ARoutineThatEndsItsOwnOwnerStopsWithoutTouchingIt) {
  struct Case {
    const char* what;
    bool waitFirst;
    bool destroysComponentOnly;
    bool throwAfter;
  };
  const Case cases[] = {
      {"destroys its node in its first part", false, false, false},
      {"destroys its node later", true, false, false},
      {"destroys its own component", true, true, false},
      {"destroys its node and throws", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    Node* n = Make("doomed");
    auto* d = n->AddComponent<Doomed>();
    Ref<Node> nodeRef(n);
    Ref<Doomed> ref(d);
    bool componentOnly = c.destroysComponentOnly;
    auto act = [componentOnly](Doomed& self) {
      if (componentOnly) {
        Engine::Current().DestroyNow(&self);
      } else {
        Engine::Current().DestroyNow(&self.node());
      }
    };
    // In the first case the component is destroyed inside this call, so from here on only the two
    // Refs are asked, never `d` or `n`.
    d->StartRoutine(d->Run(c.waitFirst, act, c.throwAfter));
    Frames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(static_cast<bool>(nodeRef), c.destroysComponentOnly);
    EXPECT_EQ(host().RunningRoutineCount(), 0u);
    if (c.throwAfter) {
      EXPECT_TRUE(log_.Contains("Doomed routine: after the end"));
    }
    if (Node* left = nodeRef.Get()) host().DestroyNow(left);
  }
}

TEST_F(Routines, EveryComponentThatGoesWithADestroyedNodeEndsItsRoutines) {
  // While the node is being destroyed, its OnDisable gives it more components with running routines.
  struct Case {
    const char* what;
    std::function<void(Node& dying, int* ticks)> onDisable;
  };
  // Declared outside the table because one row captures it by reference and must see the node made
  // for the current case.
  Ref<Node> wanderer;
  const Case cases[] = {
      {"a component added to the node", [](Node& dying, int* ticks) { Heir::Bequeath(dying, ticks, false); }},
      {"a component on a child made for it",
       [](Node& dying, int* ticks) { Heir::Bequeath(*Engine::Current().CreateNode("late", &dying), ticks, false); }},
      {"a running node moved under it", [&](Node& dying, int*) { wanderer->SetParent(&dying); }},
      {"an heir that leaves an heir, without end",
       [](Node& dying, int* ticks) { Heir::Bequeath(dying, ticks, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ticks = 0;
    wanderer = Make("wanderer");
    Heir::Bequeath(*wanderer.Get(), &ticks, false);
    Node* dying = Make("dying");
    auto onDisable = c.onDisable;
    dying->AddComponent<Testator>()->onDisable = [onDisable, &ticks](Node& n) { onDisable(n, &ticks); };
    // Lets the wanderer's routine tick once, so it is suspended in mid-loop when the teardown
    // begins.
    Frames(1);
    host().DestroyNow(dying);
    // The row that moves the wanderer under the dying node has it destroyed along with that node;
    // in the other rows it is still alive and has to go before the count can be zero.
    if (Node* left = wanderer.Get()) host().DestroyNow(left);
    EXPECT_EQ(host().RunningRoutineCount(), 0u);
    const int before = ticks;
    Frames(2);
    EXPECT_EQ(ticks, before) << "nothing resumes into what was destroyed";
  }
}
