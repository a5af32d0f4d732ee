/*
 * Checks when the engine calls component hooks, in what order, and that its passes survive hooks
 * that create, toggle or destroy other objects. Probe writes hooks to the shared Journal, and its
 * callbacks let a test act from inside a running hook. Tests then advance frames or game time and
 * compare the journal or the counters with the expected sequence. Most of them clear the journal
 * after the setup, because waking a component already writes to it. Handles stand in for raw
 * pointers wherever an object may be gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// One list shared by all probes, so the order between different components can be compared. It
// lives as long as the process, which is why the fixture empties it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Records every lifecycle hook as "label:hook"; per-frame hooks only count.
class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  std::string label = "p";
  int frames = 0, lateFrames = 0, fixedSteps = 0;
  // Each callback runs after its hook has been recorded, so whatever it sets off appears later in
  // the journal than the hook itself.
  std::function<void(Probe&)> onEnable, onDisable, onFrame, onCreate, onFirst;

  void OnCreate() override { Rec("create"); if (onCreate) onCreate(*this); }
  void OnEnable() override { Rec("enable"); if (onEnable) onEnable(*this); }
  void OnFirstFrame() override { Rec("first"); if (onFirst) onFirst(*this); }
  void OnFrame() override { ++frames; if (onFrame) onFrame(*this); }
  void OnLateFrame() override { ++lateFrames; }
  void OnFixedStep() override { ++fixedSteps; }
  void OnDisable() override { Rec("disable"); if (onDisable) onDisable(*this); }
  void OnDestroy() override { Rec("destroy"); }

 private:
  void Rec(const char* hook) { Journal().push_back(label + ":" + hook); }
};

// A lower ExecutionOrder runs earlier, so this one goes ahead of plain probes even when it is
// created after them.
class EarlyProbe : public Probe {
  ENGINE_COMPONENT(EarlyProbe)
 public:
  static constexpr int ExecutionOrder = -100;
};

// Overrides no hook: must cost nothing per frame.
class Idle : public Component {
  ENGINE_COMPONENT(Idle)
};

class Thrower : public Component {
  ENGINE_COMPONENT(Thrower)
 public:
  int frames = 0;
  void OnFrame() override {
    // Counted before the throw, so the number shows how often the hook was called although no call
    // finishes.
    ++frames;
    throw std::runtime_error("boom");
  }
};

// On an active node of a running scene, AddComponent wakes the probe before returning, so its
// create and enable are recorded under the default label "p". On an inactive node, or while a
// scene is being built, waking comes later and the given label is already in place.
Probe* AddProbe(Node* n, std::string label) {
  auto* p = n->AddComponent<Probe>();
  p->label = std::move(label);
  return p;
}

class Lifecycle : public EngineTest {
 protected:
  Lifecycle() { Journal().clear(); }
  // Registered builders are global, so they are dropped to keep one test's scenes out of the next.
  ~Lifecycle() override { SceneRegistry::Clear(); }
};

}  // namespace

TEST_F(Lifecycle, SceneLoadWakesEverythingInExecutionOrderBeforeAnyFirstFrame) {
  SceneRegistry::Register("Level", [](Scene& s) {
    AddProbe(s.CreateNode("a"), "a");
    auto* e = s.CreateNode("e")->AddComponent<EarlyProbe>();
    e->label = "e";
    Node* off = s.CreateNode("off");
    AddProbe(off, "off");
    off->SetActive(false);  // deactivated while building: never woken
  });
  // Gives "Level" place 0 in the build order, which is what ActiveIndex reports below.
  SceneRegistry::SetBuildOrder({"Level"});
  host().LoadScene("Level");
  EXPECT_TRUE(Journal().empty()) << "a load takes effect at the start of the next frame";
  Frames(1);
  // "e" is created after "a" but wakes first because of its order of -100. Create and enable run
  // as a pair for each component, and first frames begin only when all have woken.
  std::vector<std::string> expected{"e:create", "e:enable", "a:create", "a:enable", "e:first", "a:first"};
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
  EXPECT_EQ(Scenes::ActiveIndex(), 0);
}

TEST_F(Lifecycle, InactiveNodeDefersCreationUntilFirstActivated) {
  Node* n = Make("n");
  n->SetActive(false);
  Probe* p = AddProbe(n, "n");
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  // Waking happens inside this call, with no frame needed; only OnFirstFrame waits for the next
  // one.
  n->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"n:create", "n:enable"}));
  Frames(1);
  EXPECT_EQ(Journal().back(), "n:first");
  EXPECT_EQ(p->frames, 1);
  n->SetActive(false);
  n->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"n:create", "n:enable", "n:first", "n:disable", "n:enable"}))
      << "OnCreate and OnFirstFrame run once only";
}

TEST_F(Lifecycle, ComponentCreatedDuringAFrameStartsNextFrame) {
  Probe* spawner = AddProbe(Make("spawner"), "spawner");
  Probe* child = nullptr;
  spawner->onFrame = [&](Probe& self) {
    // The guard keeps it to one child; without it each frame would make another and `child` would
    // point to the newest.
    if (!child) child = AddProbe(Make("child", &self.node()), "child");
  };
  Frames(1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->frames, 0);
  EXPECT_EQ(child->lateFrames, 0) << "no late hook before its first frame";
  Frames(1);
  EXPECT_EQ(child->frames, 1);
  auto first = std::find(Journal().begin(), Journal().end(), "child:first");
  EXPECT_NE(first, Journal().end());
}

TEST_F(Lifecycle, ReentrantDisableAndEnableRunEachHookOnce) {
  Node* panel = Make("panel");
  Probe* a = AddProbe(Make("a", panel), "a");
  Node* bNode = Make("b", panel);
  AddProbe(bNode, "b");
  Node* popup = Make("popup");
  popup->SetActive(false);
  AddProbe(popup, "popup");
  // While the panel hides its children, one of them hides its sibling and shows a popup.
  a->onDisable = [&](Probe&) {
    // The panel is still in the middle of hiding its children, so "b" is switched off from two
    // sides and must get only one OnDisable.
    bNode->SetActive(false);
    popup->SetActive(true);
  };
  Frames(1);
  // Drops the entries from setup, so the counts cover only what hiding the panel sets off.
  Journal().clear();
  panel->SetActive(false);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:disable"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b:disable"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "popup:enable"), 1);

  // A component that disables itself while being enabled ends up disabled and out of the frame list.
  Node* n = Make("self");
  Probe* s = AddProbe(n, "self");
  // AddProbe has already enabled it, so it is switched off first; the SetEnabled(true) below then
  // meets the callback.
  s->SetEnabled(false);
  s->onEnable = [](Probe& self) { self.SetEnabled(false); };
  s->SetEnabled(true);
  EXPECT_FALSE(s->isActiveAndEnabled());
  Frames(1);
  EXPECT_EQ(s->frames, 0);
}

TEST_F(Lifecycle, OnlyComponentsWithPerFrameHooksJoinTheFrameList) {
  for (int i = 0; i < 50; ++i) Make("idle")->AddComponent<Idle>();
  Probe* p = AddProbe(Make("busy"), "busy");
  EXPECT_EQ(host().HookListSize(Hook::Frame), 1u);
  p->SetEnabled(false);
  // Leaves the list at once, without waiting for a frame to pass.
  EXPECT_EQ(host().HookListSize(Hook::Frame), 0u);
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
  Node* n = Make("n");
  Probe* p = AddProbe(n, "n");
  Ref<Node> nodeRef(n);
  Ref<Probe> probeRef(p);
  Frames(1);
  host().Destroy(n);
  EXPECT_TRUE(nodeRef) << "still there until the end of the frame";
  // Destroy was called between two frames, so the node lives through this one and goes at its end.
  Frames(1);
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(Journal().back(), "n:destroy");
  // Going through an absent handle throws instead of reaching a destroyed object.
  EXPECT_THROW(probeRef->frames++, MissingReference);

  // Delayed destroy uses game time.
  Node* later = Make("later");
  Ref<Node> laterRef(later);
  host().Destroy(later, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
  Seconds(0.4);
  EXPECT_TRUE(laterRef);
  Seconds(0.2);
  EXPECT_FALSE(laterRef);
}

TEST_F(Lifecycle, HandlesFromAnUnloadedSceneReadAbsentAndPersistentNodesSurvive) {
  SceneRegistry::Register("One", [](Scene& s) { s.CreateNode("thing"); });
  SceneRegistry::Register("Two", [](Scene& s) { s.CreateNode("other"); });
  // Unlike LoadScene, this takes effect before it returns, so "thing" can be looked up on the next
  // line.
  host().LoadSceneNow("One");
  Ref<Node> thing(host().FindNode("thing"));
  Node* keeper = Make("keeper");
  Probe* kp = AddProbe(keeper, "keeper");
  // The keeper was made while "One" was active, so without this it would be unloaded along with
  // "thing".
  host().KeepAcrossScenes(keeper);
  ASSERT_TRUE(thing);
  host().LoadScene("Two");
  Frames(1);
  EXPECT_FALSE(thing);
  EXPECT_NE(host().FindNode("keeper"), nullptr);
  EXPECT_NE(host().FindNode("other"), nullptr);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "keeper:destroy"), 0);
  EXPECT_GT(kp->frames, 0);
}

TEST_F(Lifecycle, BackgroundLoadReportsProgressAndTakesEffectAtEndOfFrame) {
  SceneRegistry::Register("Big", [](Scene& s) { s.CreateNode("big"); });
  auto load = host().LoadSceneAsync("Big");
  ASSERT_NE(load, nullptr);
  Frames(1);
  EXPECT_FALSE(load->isDone);
  EXPECT_GT(load->progress, 0.0f);
  // Runs frames until the load is done, giving up after 1 second, so the test does not depend on
  // how many frames a load takes.
  EXPECT_TRUE(host().RunUntil([&] { return load->isDone; }, 1.0));
  EXPECT_EQ(Scenes::ActiveName(), "Big");
  // An unregistered name fails right away with null and a log line, not with a load that never
  // finishes.
  EXPECT_EQ(host().LoadSceneAsync("Missing"), nullptr);
  EXPECT_TRUE(log_.Contains("Missing"));
}

TEST_F(Lifecycle, AThrowingHookIsLoggedReportedAndTheLoopGoesOn) {
  std::vector<std::string> reported;
  host().AddExceptionListener([&](const std::string&, const std::string& message) { reported.push_back(message); });
  auto* t = Make("t")->AddComponent<Thrower>();
  // Created after the thrower, so its OnFrame comes later in the same pass; its 3 frames show that
  // the exception did not cut the pass short.
  Probe* after = AddProbe(Make("after"), "after");
  Frames(3);
  EXPECT_EQ(t->frames, 3);
  EXPECT_EQ(after->frames, 3);
  // Three frames give three reports: a repeated exception is passed on each time.
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_TRUE(log_.Contains("boom"));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndTimeScale) {
  Probe* p = AddProbe(Make("p"), "p");
  Seconds(1.0);
  // 50 steps in one second means a step of 0.02 s. One step either way is allowed, as the second
  // need not end exactly on a step.
  EXPECT_NEAR(p->fixedSteps, 50, 1);
  p->fixedSteps = 0;
  Time::SetTimeScale(0.5f);
  Seconds(1.0);
  // At half scale one second holds 0.5 s of game time, which is 25 steps.
  EXPECT_NEAR(p->fixedSteps, 25, 1);
  Time::SetTimeScale(0.0f);
  p->fixedSteps = 0;
  Seconds(1.0);
  EXPECT_EQ(p->fixedSteps, 0);
  // A time scale of zero stops the fixed steps but not the frames.
  EXPECT_GT(p->frames, 0);
}

namespace {
std::vector<std::string>& FrameOrder() {
  static std::vector<std::string> order;
  return order;
}
class Ticker : public Component {
  ENGINE_COMPONENT(Ticker)
 public:
  std::string label;
  void OnFrame() override { FrameOrder().push_back(label); }
};
class LateTicker : public Ticker {
  ENGINE_COMPONENT(LateTicker)
 public:
  static constexpr int ExecutionOrder = 50;
};
class EarlyTicker : public Ticker {
  ENGINE_COMPONENT(EarlyTicker)
 public:
  static constexpr int ExecutionOrder = -50;
};
}  // namespace

TEST_F(Lifecycle, PerFrameHooksKeepExecutionThenCreationOrderThroughReEnables) {
  auto add = [&](Ticker* t, const char* label) { t->label = label; return t; };
  Ticker* late = add(Make("l")->AddComponent<LateTicker>(), "late");
  Ticker* a = add(Make("a")->AddComponent<Ticker>(), "a");
  Ticker* b = add(Make("b")->AddComponent<Ticker>(), "b");
  Ticker* early = add(Make("e")->AddComponent<EarlyTicker>(), "early");
  Frames(1);
  // Created as late, a, b, early, but sorted by execution order; "a" and "b" have equal order, so
  // the one created first leads.
  EXPECT_EQ(FrameOrder(), (std::vector<std::string>{"early", "a", "b", "late"}));
  // Switch some off and on again in another order, and add a newcomer: the order stays the same.
  a->node().SetActive(false);
  early->SetEnabled(false);
  late->SetEnabled(false);
  // Only "b" is still listed here. If re-enabled components were simply appended, the result would
  // be b, late, early, a, c.
  late->SetEnabled(true);
  early->SetEnabled(true);
  a->node().SetActive(true);
  add(Make("c")->AddComponent<Ticker>(), "c");
  FrameOrder().clear();
  Frames(2);
  // Two frames, so the sequence appears twice. The newcomer "c" goes after its equals and before
  // "late".
  EXPECT_EQ(FrameOrder(), (std::vector<std::string>{"early", "a", "b", "c", "late", "early", "a", "b", "c", "late"}));
  (void)b;
}

namespace {
class LateProbe : public Probe {
  ENGINE_COMPONENT(LateProbe)
 public:
  static constexpr int ExecutionOrder = 100;
};
}  // namespace

TEST_F(Lifecycle, FirstFramesOfComponentsWokenDuringAFrameRunInExecutionOrder) {
  Node* late = Make("late");
  Node* plain = Make("plain");
  Node* early = Make("early");
  // Switched off before any component is added, so nothing wakes until the waker acts.
  for (Node* n : {late, plain, early}) n->SetActive(false);
  late->AddComponent<LateProbe>()->label = "late";
  AddProbe(plain, "plain");
  early->AddComponent<EarlyProbe>()->label = "early";
  Probe* waker = AddProbe(Make("waker"), "waker");
  Frames(1);
  // Woken late first, early last, during one OnFrame.
  waker->onFrame = [&](Probe& self) {
    for (Node* n : {late, plain, early}) n->SetActive(true);
    // Clearing the callback destroys the running lambda and what it captured, so this has to be
    // its last statement.
    self.onFrame = nullptr;
  };
  Frames(1);
  // The creates and enables were recorded when the nodes were switched on, in the order late,
  // plain, early. They are dropped so that only the first frames are compared.
  Journal().clear();
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early:first", "plain:first", "late:first"}));
}

TEST_F(Lifecycle, AFirstFramePassSurvivesComponentsDestroyingOrDisablingOthersOfTheSameBatch) {
  Probe* early = AddProbe(Make("early"), "early");
  Probe* doomed = AddProbe(Make("doomed"), "doomed");
  Probe* paused = AddProbe(Make("paused"), "paused");
  Probe* last = AddProbe(Make("last"), "last");
  early->onFirst = [&](Probe&) {
    // "doomed" is waiting for its first frame in the very pass that is running, so the pass must
    // notice that it is gone.
    host().DestroyNow(&doomed->node());
    paused->SetEnabled(false);
  };
  Journal().clear();
  Frames(1);
  // "doomed" is disabled and destroyed without ever having a first frame, "paused" loses its turn,
  // and "last" still gets its own.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early:first", "doomed:disable", "doomed:destroy", "paused:disable",
                                                 "last:first"}));
  Journal().clear();
  paused->SetEnabled(true);
  Frames(1);
  // The first frame that "paused" missed was put off, not lost: it runs once the component is
  // enabled again.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paused:enable", "paused:first"}));
  EXPECT_EQ(last->frames, 2);
}

TEST_F(Lifecycle, AHookPassSurvivesComponentsDestroyingOrTogglingOthers) {
  // Four probes run in this order; during its OnFrame in one frame the second acts on the others. The
  // lists are the probes whose OnFrame ran in that frame and in the next.
  using Labels = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(std::vector<Probe*>&)> act;
    Labels thisFrame;
    Labels nextFrame;
    // Needed by the case that enables the last probe, which must be off before the pass begins.
    bool lastStartsDisabled = false;
  };
  auto destroy = [](Probe* p) { Engine::Current().DestroyNow(&p->node()); };
  const Case cases[] = {
      {"destroys a later one", [&](auto& p) { destroy(p[2]); }, {"p0", "p1", "p3"}, {"p0", "p1", "p3"}},
      {"destroys an earlier one", [&](auto& p) { destroy(p[0]); }, {"p0", "p1", "p2", "p3"}, {"p1", "p2", "p3"}},
      {"destroys itself", [&](auto& p) { destroy(p[1]); }, {"p0", "p1", "p2", "p3"}, {"p0", "p2", "p3"}},
      {"destroys every other one",
       [&](auto& p) {
         // "p0" has already run in this frame when it is destroyed, so it is still listed for this
         // frame and missing only from the next.
         for (size_t i : {0u, 2u, 3u}) destroy(p[i]);
       },
       {"p0", "p1"}, {"p1"}},
      {"destroys a later one's component only", [](auto& p) { Engine::Current().DestroyNow(p[3]); },
       {"p0", "p1", "p2"}, {"p0", "p1", "p2"}},
      {"disables a later one", [](auto& p) { p[2]->SetEnabled(false); }, {"p0", "p1", "p3"}, {"p0", "p1", "p3"}},
      {"switches a later one off and on",
       [](auto& p) {
         // Switching off gives up the probe's turn in the running pass and switching on does not
         // give it back, so "p2" is absent now and returns in its old place next frame.
         p[2]->node().SetActive(false);
         p[2]->node().SetActive(true);
       },
       {"p0", "p1", "p3"}, {"p0", "p1", "p2", "p3"}},
      {"enables a disabled one", [](auto& p) { p[3]->SetEnabled(true); }, {"p0", "p1", "p2"},
       {"p0", "p1", "p2", "p3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Labels ran;
    std::vector<Probe*> probes;
    for (const char* label : {"p0", "p1", "p2", "p3"}) {
      Probe* p = AddProbe(Make(label), label);
      p->onFrame = [&ran](Probe& self) { ran.push_back(self.label); };
      probes.push_back(p);
    }
    if (c.lastStartsDisabled) probes[3]->SetEnabled(false);
    // Lets the probes get past their first frame, so the pass under test holds only established
    // ones.
    Frames(1);
    // The action may destroy some probes and leave dangling pointers in `probes`; these handles
    // tell which are left.
    std::vector<Ref<Probe>> refs(probes.begin(), probes.end());
    auto act = c.act;
    probes[1]->onFrame = [&ran, &probes, act](Probe& self) {
      // Replacing the running callback destroys it: take what it needs first.
      Labels& log = ran;
      std::vector<Probe*>& all = probes;
      auto todo = act;
      log.push_back(self.label);
      // Swapped before the action, since the probe may not exist after it. It also makes the
      // action happen once: the next frame only logs.
      self.onFrame = [&log](Probe& me) { log.push_back(me.label); };
      todo(all);  // may destroy `self`
    };
    ran.clear();
    Frames(1);
    EXPECT_EQ(ran, c.thisFrame);
    ran.clear();
    Frames(1);
    EXPECT_EQ(ran, c.nextFrame);
    for (auto& r : refs) {
      // Survivors must go before the next case. Their callbacks refer to this round's `ran`, and
      // they would still be run by later frames.
      if (r) host().DestroyNow(&r->node());
    }
  }
}

TEST_F(Lifecycle, AStaleHandleNeverReachesWhatReusesItsSlot) {
  // Each kind of handle is made to the first object, which is then destroyed; the next object made
  // takes over its slot in the object table.
  struct Case {
    const char* what;
    bool component;
  };
  for (const Case& c : {Case{"node", false}, Case{"component", true}}) {
    SCOPED_TRACE(c.what);
    Node* old = Make("old");
    Probe* oldProbe = AddProbe(old, "old");
    // Nodes and components are both Objects with an id, so one set of checks serves both kinds.
    Object* first = c.component ? static_cast<Object*>(oldProbe) : old;
    const ObjectId oldId = first->id();
    Ref<Node> nodeRef(old);
    Ref<Probe> probeRef(oldProbe);
    host().Destroy(old, 0.5f);  // a delayed destroy still waiting when the slot changes hands
    host().DestroyNow(old);
    Node* fresh = Make("fresh");
    Probe* freshProbe = AddProbe(fresh, "fresh");
    Object* taker = c.component ? static_cast<Object*>(freshProbe) : fresh;
    // An ASSERT, because without a reused slot the remaining checks would pass without proving
    // anything.
    ASSERT_EQ(taker->id().index, oldId.index) << "the slot was reused";
    // The index is the same, so the generation is what tells the old id from the newcomer's.
    EXPECT_NE(taker->id().generation, oldId.generation);
    EXPECT_EQ(ObjectTable::Resolve(oldId), nullptr);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(probeRef);
    EXPECT_THROW(probeRef->frames++, MissingReference);
    // Runs past the 0.5 s delay, so the destroy queued for the old node comes due while the new
    // one holds its slot.
    Seconds(1.0);
    EXPECT_NE(host().FindNode("fresh"), nullptr) << "the old delayed destroy does not take the newcomer";
    EXPECT_GT(freshProbe->frames, 0);
    host().DestroyNow(fresh);
  }
}

TEST_F(Lifecycle, WhatArrivesInATreeWhileItGoesGoesWithIt) {
  // While the crate goes, one of its hooks brings something into it, one way each time; the newcomer
  // has OnDisable and OnDestroy with the crate and is gone with it.
  const struct {
    const char* way;
    // `visitor` is a running node outside the crate; only the way that moves it in makes use of
    // it.
    std::function<void(Node& crate, Node& visitor)> bring;
  } ways[] = {
      {"a component attached", [](Node& crate, Node&) { AddProbe(&crate, "newcomer"); }},
      {"a running node moved in", [](Node& crate, Node& visitor) { visitor.SetParent(&crate); }},
      {"a child made with a component",
       [this](Node& crate, Node&) { AddProbe(Make("kid", &crate), "newcomer"); }},
      {"a newcomer that brings another",
       [](Node& crate, Node&) {
         // Two steps deep: the crate's OnDisable attaches "first", whose own OnDisable then
         // attaches "newcomer". One extra sweep for late arrivals would not be enough.
         AddProbe(&crate, "first")->onDisable = [](Probe& q) { AddProbe(&q.node(), "newcomer"); };
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Journal().clear();
    Node* crate = Make("crate");
    Node* visitor = Make("visitor");
    // Shares the label "newcomer", yet the counts stay at 1: where the visitor is not moved in, it
    // keeps running and records neither a disable nor a destroy.
    AddProbe(visitor, "newcomer");
    Ref<Node> visitorRef(visitor);
    AddProbe(crate, "crate")->onDisable = [&](Probe& p) { way.bring(p.node(), *visitor); };
    host().DestroyNow(crate);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "newcomer:disable"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "newcomer:destroy"), 1);
    EXPECT_EQ(host().FindNode("crate"), nullptr);
    // A visitor that was never moved in is removed after the counting, so its hooks do not add to
    // them. If it went with the crate, the handle gives null.
    if (Node* left = visitorRef.Get()) host().DestroyNow(left);
  }
}
