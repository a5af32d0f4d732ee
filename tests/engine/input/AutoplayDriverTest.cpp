/*
 * Runs an automatic player against on-screen buttons and checks that it acts at a human pace and
 * touches only what a person could touch. EagerPlayer is added to InputSystem as a driver and asks
 * for the same action at each decision, so the gaps between decisions come from the length of the
 * action and the reaction pause alone. ZoomProbe and the click listeners record what reached the
 * game, which the tests compare with the driver's own counts. Frames are 0.1 s long, so times can
 * be counted in whole frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/AutoplayDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Wants to do the same thing every time it is asked, and notes when it was asked.
class EagerPlayer : public AutoplayDriver {
 public:
  enum class Want { Hold, Click, Wait };
  Want want = Want::Hold;
  std::string clickName = "Play";
  std::vector<double> decidedAt;
  using AutoplayDriver::AutoplayDriver;

 protected:
  void Decide(Engine&) override {
    // Noted before the action is tried, so a decision leaves its time here even when nothing could
    // be done.
    decidedAt.push_back(now());
    switch (want) {
      case Want::Hold: Hold("Zoom", 0.5); break;
      case Want::Click: ClickNamed(clickName); break;
      case Want::Wait: Wait(1.0); break;
    }
  }
};

class ZoomProbe : public Component {
  ENGINE_COMPONENT(ZoomProbe)
 public:
  // Stamped in unscaled time, so that hold lengths come out in real seconds in slow motion too.
  std::vector<double> pressedAt, releasedAt;
  void OnFrame() override {
    if (TouchInput::GetButtonDown("Zoom")) pressedAt.push_back(Time::unscaledTime());
    if (TouchInput::GetButtonUp("Zoom")) releasedAt.push_back(Time::unscaledTime());
  }
};

class AutoplayDrivers : public EngineTest {
 protected:
  AutoplayDrivers() : EngineTest(Settings()) {}
  // Static because it runs as an argument to the base constructor, before the fixture itself
  // exists.
  static EngineSettings Settings() {
    EngineSettings s;
    s.frameStep = 0.1;  // round numbers: a 0.5 s hold is 5 frames
    return s;
  }
  std::shared_ptr<EagerPlayer> Add(double reaction) {
    // The test keeps a share of the driver, so it can change what the player wants and read its
    // counts while the input system runs it.
    auto player = std::make_shared<EagerPlayer>(reaction);
    host().System<InputSystem>().AddDriver(player);
    return player;
  }
  Button* MakeButton(const std::string& name, Node* parent = nullptr) {
    Node* n = Make(name, parent);
    auto* b = n->AddComponent<Button>();
    // Records the node and not the name, since a test may have several buttons with the same name.
    b->onClick.AddListener([this, n] { clicked.push_back(n); });
    return b;
  }
  std::vector<Node*> clicked;
};

TEST_F(AutoplayDrivers, TakeOneActionAtATimeWithAReactionPauseInRealTime) {
  auto* probe = Make("Probe")->AddComponent<ZoomProbe>();
  OnScreenControls::AddButton(*Make("ZoomButton"), "Zoom");
  auto player = Add(0.3);
  Time::SetTimeScale(0.05f);  // slow motion does not slow the hands
  // Room for decisions 0, 0.8, 1.6 and 2.4 s after the first one, but not for a fifth at 3.2 s.
  Seconds(2.45);
  // Hold 0.5 s, then 0.3 s to react: a new hold every 0.8 s of real time.
  ASSERT_EQ(player->decidedAt.size(), 4u);
  for (size_t i = 1; i < player->decidedAt.size(); ++i) {
    EXPECT_NEAR(player->decidedAt[i] - player->decidedAt[i - 1], 0.8, 1e-6) << i;
  }
  ASSERT_GE(probe->pressedAt.size(), 3u);
  // Three and not four: the fourth hold is still under way when the run ends.
  ASSERT_GE(probe->releasedAt.size(), 3u);
  EXPECT_NEAR(probe->releasedAt[0] - probe->pressedAt[0], 0.5, 1e-6) << "the button is seen held for the whole hold";
  // An action counts from its start, so the unfinished fourth hold is included.
  EXPECT_EQ(player->actions(), player->decidedAt.size());
}

TEST_F(AutoplayDrivers, ClickOnlyWhatAPersonCouldTap) {
  auto player = Add(0.2);
  player->want = EagerPlayer::Want::Click;
  Node* hiddenPanel = Make("HiddenPanel");
  MakeButton("Play", hiddenPanel);
  hiddenPanel->SetActive(false);
  Button* greyed = MakeButton("Play");
  greyed->interactable = false;
  Frames(3);
  EXPECT_TRUE(clicked.empty()) << "neither a hidden nor a greyed-out button is tapped";
  EXPECT_EQ(player->clicks(), 0u);
  EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0) << "a tap that could not land is not even tried";
  EXPECT_EQ(player->actions(), 0u);

  Button* live = MakeButton("Play");
  // A try that finds nothing to tap starts no reaction pause. With a 0.2 s pause after each
  // failure the tries would fall on frames 1, 3 and 5, and this fourth frame would see no tap.
  Frames(1);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], &live->node());
  Frames(1);
  EXPECT_EQ(clicked.size(), 1u) << "the reaction pause holds the next tap back";
  // With the frame before, 0.3 s since the first tap: past one 0.2 s pause, but too short for a
  // third tap.
  Seconds(0.2);
  EXPECT_EQ(clicked.size(), 2u);
  EXPECT_EQ(player->clicks(), 2u);
  // Three buttons bear this name; the search passes over the hidden and the greyed-out one.
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), &live->node());
  EXPECT_EQ(AutoplayDriver::FindClickable("Nothing"), nullptr);
  EXPECT_FALSE(AutoplayDriver::CanClick(nullptr));
}

TEST_F(AutoplayDrivers, PressOnlyAnOnScreenButtonAPersonCouldTouchAndLoseItWhenItIsHidden) {
  auto* probe = Make("Probe")->AddComponent<ZoomProbe>();
  auto player = Add(0.2);
  // The zoom button under a canvas, with a group above it; each case spoils one thing.
  Node* canvas = Make("Canvas");
  auto* canvasComponent = canvas->AddComponent<UiCanvas>();
  Node* panel = Make("Controls", canvas);
  auto* group = panel->AddComponent<UiGroup>();
  Node* buttonNode = Make("ZoomButton", panel);
  PointerTrigger* button = OnScreenControls::AddButton(*buttonNode, "Zoom");
  Node* other = Make("FireButton", panel);
  OnScreenControls::AddButton(*other, "Fire");  // another button's control drives only its own name
  const struct {
    const char* label;
    std::function<void(bool)> spoil;  // true: spoil, false: mend
  } cases[] = {
      {"the panel is hidden", [&](bool on) { panel->SetActive(!on); }},
      {"the button is switched off", [&](bool on) { buttonNode->SetActive(!on); }},
      {"the control is disabled", [&](bool on) { button->SetEnabled(!on); }},
      {"the control is greyed out", [&](bool on) { button->interactable = !on; }},
      {"a group above it is not interactable", [&](bool on) { group->interactable = !on; }},
      {"its canvas is off", [&](bool on) { canvasComponent->SetEnabled(!on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case is mended before the next one is spoiled, so a single obstacle at a time has to
    // stop the press.
    c.spoil(true);
    // Ten frames, five times the reaction pause, so the player has had ample time to press if it
    // could.
    Seconds(1);
    EXPECT_TRUE(probe->pressedAt.empty());
    EXPECT_FALSE(TouchInput::GetButton("Zoom"));
    EXPECT_EQ(player->actions(), 0u) << "nothing a person could touch, so nothing is done";
    c.spoil(false);
  }

  Frames(1);
  ASSERT_EQ(probe->pressedAt.size(), 1u) << "the live button is pressed";
  EXPECT_FALSE(TouchInput::GetButton("Fire"));
  // Only 0.2 s into a hold of 0.5 s, so the button is still down when the panel is hidden below.
  Seconds(0.2);
  EXPECT_TRUE(TouchInput::GetButton("Zoom"));
  // The walk to the next cover hides the controls under the finger: the button lets go at once.
  panel->SetActive(false);
  Frames(1);
  EXPECT_FALSE(TouchInput::GetButton("Zoom"));
  ASSERT_EQ(probe->releasedAt.size(), 1u);
  // Outlasts both the rest of the hold and the reaction pause, so the player is free to act again
  // and finds nothing to press.
  Seconds(1);
  EXPECT_EQ(probe->pressedAt.size(), 1u) << "the hidden button is not pressed again";
  EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
}

TEST_F(AutoplayDrivers, WaitKeepsThePlayerBusyAndIsCountedAsAnAction) {
  auto player = Add(0.0);
  player->want = EagerPlayer::Want::Wait;
  // The reaction pause is 0, so the 1 s waits alone set the pace: decisions come 0, 1, 2 and 3 s
  // after the first.
  Seconds(3.05);
  ASSERT_EQ(player->decidedAt.size(), 4u);  // one decision a second
  EXPECT_NEAR(player->decidedAt[3] - player->decidedAt[0], 3.0, 1e-6);
  EXPECT_EQ(player->actions(), 4u);
  host().System<InputSystem>().RemoveDriver(player.get());
  // Time enough for two more decisions if the driver were still being run.
  Seconds(2);
  EXPECT_EQ(player->decidedAt.size(), 4u);
}

}  // namespace
