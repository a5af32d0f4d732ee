/*
 * Drives the Animator and the simpler Animation clip player with controllers and clips built in
 * code, and checks states, transitions, events, IK passes, bones and root motion. The fixture
 * installs the controller from Locomotion; tests that need exact event times or layers replace it
 * with a small one of their own. An EventProbe on the same node receives animation events by
 * method name and keeps them in order. Time moves either through the engine's frames, with Frames
 * and Seconds, or in one step of any size with Evaluate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AvatarIKGoal;
using engine::ConditionMode;
using engine::HumanBone;

// Records every animation event it receives.
class EventProbe : public engine::Component {
  ENGINE_COMPONENT(EventProbe)
 public:
  std::vector<std::string> calls;
  // Grows in step with `calls`: entry i is the clip weight the animator reported while event i was
  // being delivered.
  std::vector<float> weights;
  // Runs inside the delivery of the event, after "Jump" is recorded, so a test can change the
  // animator's state in the middle of a step.
  std::function<void()> onJump;
  void Step(int foot) { Record("Step" + std::to_string(foot)); }
  void Hit() { Record("Hit"); }
  void Jump() {
    Record("Jump");
    if (onJump) onJump();
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
  // Events find their target through these names. Step takes the whole number given with the
  // event, so foot 0 is recorded as "Step0".
  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("Step", &EventProbe::Step);
    m.Add("Hit", &EventProbe::Hit);
    m.Add("Jump", &EventProbe::Jump);
  }

 private:
  void Record(std::string name) {
    calls.push_back(std::move(name));
    // The animator is used without a check, so a node with a probe also needs an Animator, even
    // when another player sends the events.
    weights.push_back(GetComponent<Animator>()->eventClipWeight());
  }
};

// Idle comes first in the base layer, and the tests count on it as the state a fresh or rebound
// animator is in. Several tests rely on the state lengths and thresholds below, so changing one of
// them shifts expectations elsewhere.
std::shared_ptr<AnimatorController> Locomotion() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Locomotion";
  c->Float("Speed").Bool("Grounded", true).Trigger("Jump").Int("WeaponId").Bool("Brake").Bool("Crouch").Trigger("Hit");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", 1.0f, true);
  base.AddState("Run", 1.0f, true);
  base.AddState("Jump", 0.5f, false);
  base.AddState("Land", 0.4f, false);
  base.AddState("Rifle", 1.0f, true);
  base.AddState("Brake", 1.0f, false);
  base.AddState("Crouched", 1.0f, true);
  base.AddState("Hit", 0.3f, false);
  // Together with the way back below, this leaves a gap at exactly 0.1, where neither Greater nor
  // Less holds and the current state stays.
  base.AddTransition("Idle", "Run").When(ConditionMode::Greater, "Speed", 0.1f);
  base.AddTransition("Run", "Idle").When(ConditionMode::Less, "Speed", 0.1f);
  base.AddAnyStateTransition("Jump").If("Jump");
  // Exit times count passes of the state, not seconds: 1 means the end of the clip, which for Jump
  // comes after 0.5 seconds.
  base.AddTransition("Jump", "Land").ExitTime(1);
  base.AddTransition("Land", "Idle").ExitTime(1);
  base.AddTransition("Idle", "Rifle").When(ConditionMode::Equals, "WeaponId", 2);
  base.AddTransition("Rifle", "Idle").When(ConditionMode::NotEqual, "WeaponId", 2);
  // Needs both the bool and the exit time, so a brake set halfway through a pass may have to wait
  // for the next one.
  base.AddTransition("Run", "Brake").If("Brake").ExitTime(0.5f);
  base.AddTransition("Idle", "Crouched").If("Crouch");
  base.AddTransition("Crouched", "Idle").IfNot("Crouch");
  base.AddAnyStateTransition("Hit").If("Hit");
  base.AddTransition("Idle", "Land").If("Hit");  // never reached: the any-state transition takes the trigger
  base.AddTransition("Hit", "Idle").ExitTime(1);
  auto& upper = c->AddLayer("Upper");
  upper.AddState("Empty", 1.0f, true);
  upper.AddState("Flinch", 0.3f, false);
  // Waits for the same trigger as the base layer. The base layer is handled first and consumes it,
  // so one trigger never moves both layers.
  upper.AddTransition("Empty", "Flinch").If("Hit");
  return c;
}

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    character_ = Make("Character");
    animator_ = character_->AddComponent<Animator>();
    animator_->runtimeAnimatorController = Locomotion();
    probe_ = character_->AddComponent<EventProbe>();
  }
  std::string State(int layer = 0) const { return animator_->GetCurrentAnimatorStateInfo(layer).name; }

  engine::Node* character_ = nullptr;
  Animator* animator_ = nullptr;
  EventProbe* probe_ = nullptr;
};

// One row of a transition table: `act` changes parameters, `seconds` of engine time pass, and the
// base layer must then be in `expected`. `what` names the row in a failure message.
struct TransitionCase {
  const char* what;
  std::function<void(Animator&)> act;
  double seconds;
  const char* expected;
};

TEST_F(AnimatorTest, TransitionsFollowConditionsAndExitTimes) {
  // The jump rows follow one chain through time. Jump lasts 0.5 seconds and Land 0.4, so the state
  // is still Jump at 0.45, Land at 0.6 and back to Idle by 1.05.
  const std::vector<TransitionCase> cases = {
      {"nothing set stays in the default state", [](Animator&) {}, 0.5, "Idle"},
      {"float above the threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.05, "Run"},
      {"float exactly at the threshold is not above it", [](Animator& a) { a.SetFloat("Speed", 0.1f); }, 0.5, "Idle"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("Jump"); }, 0.05, "Jump"},
      {"non-looping state holds until its exit time", [](Animator& a) { a.SetTrigger("Jump"); }, 0.45, "Jump"},
      {"exit time leads on", [](Animator& a) { a.SetTrigger("Jump"); }, 0.6, "Land"},
      {"and on again", [](Animator& a) { a.SetTrigger("Jump"); }, 1.05, "Idle"},
      {"integer equal", [](Animator& a) { a.SetInteger("WeaponId", 2); }, 0.05, "Rifle"},
      {"integer not equal", [](Animator& a) { a.SetInteger("WeaponId", 3); }, 0.5, "Idle"},
      {"bool set", [](Animator& a) { a.SetBool("Crouch", true); }, 0.05, "Crouched"},
  };
  for (const auto& c : cases) {
    // Puts states and parameters back to their defaults, so a value set by one row, such as
    // WeaponId 2, cannot steer the next.
    animator_->Rebind();
    Frames(1);
    c.act(*animator_);
    Seconds(c.seconds);
    EXPECT_EQ(State(), c.expected) << c.what;
  }
}

// After frames in which nothing could go, any way of changing a parameter is seen at the next frame.
TEST_F(AnimatorTest, EveryWayOfSettingAParameterIsSeenAfterQuietFrames) {
  // The damped row does not have to reach 5; Speed only needs to pass the 0.1 threshold.
  const std::vector<TransitionCase> cases = {
      {"float by id", [](Animator& a) { a.SetFloat(Animator::StringToHash("Speed"), 0.5f); }, 0.05, "Run"},
      {"damped float", [](Animator& a) { a.SetFloat("Speed", 5.0f, 0.01f, 0.02f); }, 0.05, "Run"},
      {"integer by id", [](Animator& a) { a.SetInteger(Animator::StringToHash("WeaponId"), 2); }, 0.05, "Rifle"},
      {"bool by id", [](Animator& a) { a.SetBool(Animator::StringToHash("Crouch"), true); }, 0.05, "Crouched"},
      {"trigger by id", [](Animator& a) { a.SetTrigger(Animator::StringToHash("Jump")); }, 0.05, "Jump"},
  };
  for (const auto& c : cases) {
    animator_->Rebind();
    Frames(5);
    // Makes sure the quiet frames really left the animator in Idle; otherwise the row would not be
    // testing a wake-up.
    ASSERT_EQ(State(), "Idle") << c.what;
    c.act(*animator_);
    Seconds(c.seconds);
    EXPECT_EQ(State(), c.expected) << c.what;
  }

  // A state left and entered again by Play between frames still follows a parameter set meanwhile.
  animator_->Rebind();
  Frames(3);
  // Neither call is followed by a frame, so the animator is back in Idle before it has evaluated
  // Rifle even once.
  animator_->Play("Rifle");
  animator_->Play("Idle");
  animator_->SetBool("Crouch", true);
  Frames(1);
  EXPECT_EQ(State(), "Crouched");
  // And the way back, set while a cross-fade runs, is taken once the fade is over.
  animator_->CrossFadeInFixedTime("Idle", 0.1f);
  animator_->SetBool("Crouch", false);
  Seconds(0.2);
  EXPECT_EQ(State(), "Idle");
  animator_->SetBool("Crouch", true);
  Frames(1);
  EXPECT_EQ(State(), "Crouched");
}

TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForTheNextPassOnceTheConditionHolds) {
  // Speed also has to stay up for the rest of the test, or the transition from Run to Idle would
  // take over.
  animator_->SetFloat("Speed", 1);
  Frames(1);
  ASSERT_EQ(State(), "Run");
  Seconds(0.7);  // past 0.5 of the first pass with no brake
  animator_->SetBool("Brake", true);
  Seconds(0.5);  // 1.2 passes: the exit at 0.5 of this pass has not come yet
  EXPECT_EQ(State(), "Run");
  // Brings the total to 1.6 passes. The exit point of the second pass, at 1.5, has now gone by
  // with the brake set.
  Seconds(0.4);
  EXPECT_EQ(State(), "Brake");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
  Frames(1);
  animator_->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(State(0), "Hit") << "the any-state transition comes first";
  EXPECT_EQ(State(1), "Empty") << "the other layer did not see the consumed trigger";
  // GetBool also reads triggers: false here means that the transition has used it up.
  EXPECT_FALSE(animator_->GetBool("Hit"));

  // A trigger no transition can take yet waits for one.
  animator_->Play("Rifle");
  // Keeps the animator in Rifle, which goes back to Idle as soon as WeaponId is anything but 2.
  animator_->SetInteger("WeaponId", 2);
  Frames(2);
  animator_->SetTrigger("Hit");
  animator_->ResetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(State(), "Rifle") << "a reset trigger does nothing";

  // A bool of the same name as a trigger call is set, and stays set: only triggers are consumed.
  animator_->SetInteger("WeaponId", 0);
  animator_->Play("Idle");
  animator_->SetTrigger("Crouch");
  Frames(2);
  EXPECT_EQ(State(), "Crouched");
  // If the call had been consumed like a trigger, Crouch would be false again and the IfNot
  // transition would already have led back to Idle.
  EXPECT_TRUE(animator_->GetBool("Crouch"));
}

// `at` is the event's normalized time, `seconds` how long the engine runs and `expected` how often
// the event must have fired by then.
struct EventCase {
  float at;
  bool loop;
  double seconds;
  int expected;
};

class AnimationEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEvents, FireOncePerPassAtTheirNormalizedTime) {
  const EventCase& c = GetParam();
  auto controller = std::make_shared<AnimatorController>();
  // The state is one second long, so normalized time and elapsed seconds are the same number in
  // the cases below.
  controller->AddLayer("Base").AddState("Walk", 1.0f, c.loop).Event(c.at, "Hit");
  animator_->runtimeAnimatorController = controller;
  Seconds(c.seconds);
  EXPECT_EQ(probe_->Count("Hit"), c.expected) << "event at " << c.at << (c.loop ? " looping" : " once");
}

// Over 3.05 seconds of a loop, an event at 1.0 fires at the end of passes one, two and three, so 3
// times. An event at 0.0 fires at the start of each pass, at 0, 1, 2 and 3, so 4 times. Without
// looping there is a single pass and at most one call, however long the engine runs.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationEvents,
                         ::testing::Values(EventCase{1.0f, true, 3.05, 3}, EventCase{0.0f, true, 3.05, 4},
                                           EventCase{0.5f, true, 2.0, 2}, EventCase{0.5f, true, 0.45, 0},
                                           EventCase{1.0f, false, 3.0, 1}, EventCase{0.0f, false, 3.0, 1},
                                           EventCase{0.5f, false, 0.45, 0}));

TEST_F(AnimatorTest, ALargeStepFiresEveryPassInOrderWithItsArgument) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base").AddState("Walk", 1.0f, true).Event(0.25f, "Step", 0).Event(0.75f, "Step", 1);
  animator_->runtimeAnimatorController = controller;
  // A single step over two passes. It crosses 0.25, 0.75, 1.25 and 1.75, so each event fires
  // twice, and in time order instead of grouped by event.
  animator_->Evaluate(2.0f);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Step0", "Step1", "Step0", "Step1"}));
  EXPECT_EQ(probe_->weights.front(), 1.0f);
}

TEST_F(AnimatorTest, EventsOfAStateLeftEarlyDoNotFire) {
  auto controller = std::make_shared<AnimatorController>();
  controller->Trigger("Cancel");
  auto& base = controller->AddLayer("Base");
  base.AddState("Attack", 1.0f, false).Event(0.3f, "Jump").Event(0.31f, "Hit").Event(0.9f, "Step", 9);
  base.AddState("Idle", 1.0f, true);
  base.AddTransition("Attack", "Idle").If("Cancel");
  animator_->runtimeAnimatorController = controller;

  // Passes the events at 0.3 and 0.31 but not the one at 0.9. `onJump` is still empty, so this
  // first Jump changes nothing.
  Seconds(0.5);
  EXPECT_EQ(probe_->Count("Jump"), 1);
  animator_->SetTrigger("Cancel");
  // Long enough to have passed 0.9 if Attack had kept playing.
  Seconds(1.0);
  EXPECT_EQ(probe_->Count("Step9"), 0) << "left at 0.5, so the event at 0.9 never comes";

  // An event that jumps to another state ends the stretch: the next event belongs to the old state.
  probe_->calls.clear();
  probe_->onJump = [this] { animator_->Play("Idle"); };
  // The explicit time of 0 starts Attack from its beginning, so the events lie ahead again.
  animator_->Play("Attack", 0, 0);
  // One step covers both 0.3 and 0.31. Jump switches to Idle while the step is still being worked
  // through, and Hit must then be dropped.
  animator_->Evaluate(0.5f);
  EXPECT_EQ(probe_->calls, std::vector<std::string>{"Jump"});
  EXPECT_EQ(State(), "Idle");
}

// Moves a target each frame and aims the right hand at it; the IK pass records what it saw.
class AimDriver : public engine::Component {
  ENGINE_COMPONENT(AimDriver)
 public:
  engine::Vec3 target;
  std::vector<engine::Vec3> seenInIK;
  std::vector<int> layers;
  // Changes the target before handing it over, so a pass that used last frame's goal would record
  // a value one unit behind.
  void OnFrame() override {
    target += engine::Vec3(1, 0, 0);
    auto* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, target);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
  }
  void OnIKPass(int layer) override {
    layers.push_back(layer);
    // Records what the animator hands back instead of the driver's own `target`; comparing the two
    // is what shows the goal arrived in time.
    seenInIK.push_back(GetComponent<Animator>()->GetIKPosition(AvatarIKGoal::RightHand));
  }
};

TEST_F(AnimatorTest, TheIKPassSeesTheGoalsSetInTheSameFrame) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base").AddState("Aim");
  controller->AddLayer("Arms").ikPass = false;
  controller->layers[1].AddState("Hold");
  animator_->runtimeAnimatorController = controller;
  auto* driver = character_->AddComponent<AimDriver>();
  Frames(3);
  ASSERT_EQ(driver->seenInIK.size(), 3u);
  EXPECT_EQ(driver->seenInIK.back(), driver->target);
  // The very first pass already sees the first move. If it ran before OnFrame, the goal could not
  // yet have been set.
  EXPECT_EQ(driver->seenInIK[0], engine::Vec3(1, 0, 0));
  EXPECT_EQ(driver->layers, (std::vector<int>{0, 0, 0})) << "only layers with the IK pass";
  EXPECT_EQ(animator_->lastIKPassFrame(), engine::Time::frameCount());

  animator_->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(driver->seenInIK.size(), 3u) << "a disabled animator runs no IK pass";
}

TEST_F(AnimatorTest, TheIKPassReachesTheComponentsTheNodeHasNow) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base").AddState("Aim");
  animator_->runtimeAnimatorController = controller;
  auto* first = character_->AddComponent<AimDriver>();
  Frames(1);
  auto* second = character_->AddComponent<AimDriver>();
  Frames(1);
  // One pass before the second driver was added and one after it, so the counts differ by exactly
  // one.
  EXPECT_EQ(first->layers.size(), 2u);
  EXPECT_EQ(second->layers.size(), 1u) << "added after a pass";

  // A copy made after its original's passes calls its own components, each once.
  engine::Node* copy = host().Instantiate(*character_);
  std::vector<AimDriver*> copied;
  copy->GetComponents(copied);
  // Asserted because the two entries are indexed below.
  ASSERT_EQ(copied.size(), 2u);
  for (AimDriver* d : copied) d->layers.clear();  // copied with the rest of their fields
  Frames(1);
  EXPECT_EQ(first->layers.size(), 3u);
  EXPECT_EQ(copied[0]->layers.size(), 1u);
  EXPECT_EQ(copied[1]->layers.size(), 1u);

  second->SetEnabled(false);
  // The node keeps the component until the end of the next frame, but after the frames below
  // `first` must not be used.
  engine::Destroy(first);
  Frames(2);  // the first is destroyed at the end of the first of these frames, and never called again
  // One pass when it was added and one alongside the copy make 2; the frames spent disabled add
  // nothing.
  EXPECT_EQ(second->layers.size(), 2u) << "disabled";
  second->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(second->layers.size(), 3u);
}

TEST_F(AnimatorTest, ControllerSwapRestartsWithTheNewDefaults) {
  animator_->SetFloat("Speed", 3);
  Frames(1);
  auto other = std::make_shared<AnimatorController>();
  other->Float("Speed", 0.25f);
  // Set before any state exists, so the layer has to look the name up later. Aim is the second
  // state added, which shows that the named default wins over the order of adding.
  other->AddLayer("Base").defaultState = "Aim";
  other->layers[0].AddState("Walk");
  other->layers[0].AddState("Aim");
  animator_->runtimeAnimatorController = other;
  // Read right after the assignment, with no frame in between, so the swap must already count at
  // the next query. The old Speed of 3 is gone.
  EXPECT_EQ(animator_->GetFloat("Speed"), 0.25f);
  EXPECT_EQ(State(), "Aim");
  EXPECT_EQ(animator_->layerCount(), 1);
  EXPECT_FALSE(animator_->HasParameter("Jump"));
  animator_->SetTrigger("Jump");
  animator_->SetTrigger("Jump");
  EXPECT_EQ(log_.Count("parameter 'Jump' does not exist"), 1) << "warned once per name";
}

TEST_F(AnimatorTest, PlayCrossFadeAndSpeedDriveTheStateInfo) {
  animator_->Play("Run", 0, 0.25f);
  auto info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Run"));
  EXPECT_TRUE(info.IsName("Base.Run"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  // Keeps Run playing: with Speed at 0 the steps below would lead to Idle.
  animator_->SetFloat("Speed", 1);

  animator_->speed = 2;
  animator_->Evaluate(0.25f);
  // Starts at 0.25 and adds 0.25 seconds at double speed on a one-second state: 0.25 + 0.5 = 0.75.
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  animator_->Play("Run");  // already playing: keeps its time
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  animator_->speed = 0;
  animator_->Evaluate(1.0f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  animator_->speed = 1;

  animator_->CrossFadeInFixedTime("Rifle", 0.2f);
  EXPECT_TRUE(animator_->IsInTransition(0));
  EXPECT_EQ(animator_->GetNextAnimatorStateInfo(0).name, "Rifle");
  EXPECT_EQ(State(), "Run") << "the source stays current during the fade";
  animator_->Evaluate(0.25f);
  EXPECT_FALSE(animator_->IsInTransition(0));
  // Read right at the end of the fade. WeaponId is still 0, so a further step could already take
  // Rifle's transition back to Idle.
  EXPECT_EQ(State(), "Rifle");

  animator_->Play("Nowhere");
  EXPECT_TRUE(log_.Contains("state Nowhere could not be found"));
  // A request for an unknown state is logged and leaves the current state playing.
  EXPECT_EQ(State(), "Rifle");
}

TEST_F(AnimatorTest, BonesResolveToChildrenAndFollowCopies) {
  engine::Node* chest = Make("Chest", character_);
  animator_->SetBone(HumanBone::Chest, chest);
  EXPECT_TRUE(animator_->isHuman());
  EXPECT_EQ(animator_->GetBoneTransform(HumanBone::Chest), &chest->transform);
  EXPECT_EQ(animator_->GetBoneTransform(HumanBone::Head), nullptr);

  engine::Node* copy = host().Instantiate(*character_);
  auto* copied = copy->GetComponent<Animator>();
  ASSERT_NE(copied->GetBoneTransform(HumanBone::Chest), nullptr);
  // The bone in the copy must be the copy's own child. Pointing at the original's chest would let
  // one character pose the other.
  EXPECT_EQ(&copied->GetBoneTransform(HumanBone::Chest)->node(), copy->Find("Chest"));

  host().DestroyNow(chest);
  // A destroyed bone reads as null instead of leaving a dangling pointer in the animator.
  EXPECT_EQ(animator_->GetBoneTransform(HumanBone::Chest), nullptr);
}

TEST_F(AnimatorTest, ReEnablingRestartsUnlessTheStateIsKept) {
  animator_->Play("Rifle");
  animator_->SetInteger("WeaponId", 2);
  animator_->SetEnabled(false);
  animator_->SetEnabled(true);
  // Switching the component off and on drops both the played state and the parameter value.
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator_->GetInteger("WeaponId"), 0);

  animator_->keepStateOnDisable = true;
  animator_->Play("Rifle");
  // Switching off the node disables the animator as well. No frame runs before the check, so Rifle
  // cannot be left through its transition even though WeaponId is 0.
  character_->SetActive(false);
  character_->SetActive(true);
  EXPECT_EQ(State(), "Rifle");
}

TEST_F(AnimatorTest, RootMotionMovesTheNodeOnlyWhenApplied) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base").AddState("Walk").rootVelocity = {0, 0, 2};
  animator_->runtimeAnimatorController = controller;
  animator_->Evaluate(0.5f);
  EXPECT_EQ(character_->transform.position(), engine::Vec3(0, 0, 0));
  animator_->applyRootMotion = true;
  animator_->Evaluate(0.5f);
  // Two units per second for 0.5 seconds give 1. The half second evaluated before root motion was
  // applied is not made up for, or the position would be 2.
  EXPECT_EQ(character_->transform.position(), engine::Vec3(0, 0, 1));
  EXPECT_EQ(animator_->deltaPosition(), engine::Vec3(0, 0, 1));
}

// ---- clip player ----

class ClipPlayerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    node_ = Make("Page");
    // Built while switched off, so the clips, the default clip, the probe and the animator are all
    // in place when enabling starts playback.
    node_->SetActive(false);
    player_ = node_->AddComponent<engine::Animation>();
    player_->AddClip(AnimationClip::Make("LevelsInAnimation", 0.5f, false, {{1.0f, "Hit", {}}}));
    player_->AddClip(AnimationClip::Make("Spin", 1.0f, true));
    player_->clip = "Spin";
    probe_ = node_->AddComponent<EventProbe>();
    node_->AddComponent<Animator>();  // the probe reads the event weight from an animator
    node_->SetActive(true);
  }
  engine::Node* node_ = nullptr;
  engine::Animation* player_ = nullptr;
  EventProbe* probe_ = nullptr;
};

TEST_F(ClipPlayerTest, PlaysByNameStopsAtTheEndOfAClipThatDoesNotLoop) {
  EXPECT_TRUE(player_->IsPlaying("Spin")) << "plays its clip when enabled";
  EXPECT_TRUE(player_->Play("LevelsInAnimation"));
  EXPECT_FALSE(player_->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(player_->GetClipLength("LevelsInAnimation"), 0.5f);
  Seconds(0.4);
  EXPECT_TRUE(player_->isPlaying());
  // Makes 0.6 seconds in total, past the 0.5 of the clip, so the player has stopped and the event
  // at its very end has fired.
  Seconds(0.2);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(probe_->Count("Hit"), 1) << "the end event fired once";

  player_->Play("Spin");
  // Two and a half passes: a looping clip plays on until Stop.
  Seconds(2.5);
  EXPECT_TRUE(player_->IsPlaying("Spin"));
  player_->Stop();
  EXPECT_FALSE(player_->isPlaying());
  // An unknown clip makes Play return false and is logged by name.
  EXPECT_FALSE(player_->Play("Missing"));
  EXPECT_TRUE(log_.Contains("Missing"));
}

}  // namespace
