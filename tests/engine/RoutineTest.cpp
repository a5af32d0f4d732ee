#include <gtest/gtest.h>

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
    trace.push_back("after@" + std::to_string(Time::frameCount()));
  }
  Routine WaitReal(float s) {
    co_await RealSeconds(s);
    trace.push_back("real");
  }
  Routine WaitUntilFlag() {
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
    co_await Child();
    trace.push_back("parent");
  }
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
  Worker* w = Make("w")->AddComponent<Worker>();
};

}  // namespace

TEST_F(Routines, FirstPartRunsInsideStartAndZeroOrNegativeWaitsFinishNextFrame) {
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
  Seconds(1.05);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "real"), 1);
  EXPECT_EQ(w->trace.size(), 2u) << "game-time wait still running at half speed";
  Seconds(1.0);
  EXPECT_EQ(w->trace.size(), 3u);
}

TEST_F(Routines, StopForGoodWhenTheNodeIsDeactivatedButNotWhenTheComponentIsDisabled) {
  RoutineHandle h = w->StartRoutine(w->Long());
  Frames(2);
  w->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 3);
  w->node().SetActive(false);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(w->trace.back(), "unwound") << "stopping runs the routine's destructors";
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
  w->node().SetActive(false);
  EXPECT_TRUE(w->HasPendingCall("Ping"));
  Seconds(0.6);
  EXPECT_EQ(w->calls, 1);

  w->node().SetActive(true);
  w->CallLater("Ping", 0.5f);
  host().Destroy(&w->node());
  Frames(1);
  Seconds(1.0);
  EXPECT_EQ(host().PendingCallCount(), 0u);
}

TEST_F(Routines, ZeroDelayNeverRunsInlineAndUnknownNamesAreLogged) {
  Frames(1);
  w->CallLater("Ping", 0);
  EXPECT_EQ(w->calls, 0);
  Frames(1);
  EXPECT_EQ(w->calls, 1);
  w->CallLater("Missing", 1);
  EXPECT_FALSE(w->HasPendingCall());
  EXPECT_TRUE(log_.Contains("Missing"));
}

TEST_F(Routines, RepeatingCallsRunInDueOrderAndCancel) {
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
