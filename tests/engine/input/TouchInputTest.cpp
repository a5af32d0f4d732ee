/*
 * Checks when virtual buttons, axes, keys and the cursor change their readings. Writes go in
 * between frames or from inside a frame and show from the start of the next one, while input from
 * a driver shows in the very frame the driver runs in. The probe components note the frame numbers
 * in which they read something, and the tests compare those lists exactly, so an edge that is
 * missing, late or repeated fails. The static calls work on the running host, so hosts are created
 * and dropped in a strict order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "engine/input/TouchInput.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Records in which frames (and fixed steps) "Fire" reads as pressed, held and released.
class FireProbe : public Component {
  ENGINE_COMPONENT(FireProbe)
 public:
  std::vector<int64_t> downFrames, upFrames, heldFrames;
  std::vector<std::pair<int64_t, bool>> fixedSteps;  // frame, pressed seen in that step

  void OnFrame() override {
    int64_t f = Time::frameCount();
    if (TouchInput::GetButtonDown("Fire")) downFrames.push_back(f);
    if (TouchInput::GetButtonUp("Fire")) upFrames.push_back(f);
    if (TouchInput::GetButton("Fire")) heldFrames.push_back(f);
  }
  // Every step is noted, pressed or not, so the test can also catch a press that leaks into steps
  // of other frames. A frame may hold no step or several.
  void OnFixedStep() override { fixedSteps.emplace_back(Time::frameCount(), TouchInput::GetButtonDown("Fire")); }
};

// Presses "Jump" from inside a frame, and notes when it (and the order-independent reader) saw it.
class JumpPresser : public Component {
  ENGINE_COMPONENT(JumpPresser)
 public:
  static constexpr int ExecutionOrder = 10;
  int64_t pressIn = 3;
  std::vector<int64_t> seen;
  void OnFrame() override {
    // Reading before writing means this component could not see its own press in the same frame
    // anyway. JumpReader, which runs later, is the one that would notice a press taking effect too
    // early.
    if (TouchInput::GetButtonDown("Jump")) seen.push_back(Time::frameCount());
    if (Time::frameCount() == pressIn) {
      TouchInput::SetButtonDown("Jump");
      Keys::Press(Key::Escape);
      TouchInput::SetAxis("Mouse X", 0.25f);
    }
  }
};

class JumpReader : public Component {
  ENGINE_COMPONENT(JumpReader)
 public:
  static constexpr int ExecutionOrder = 20;  // runs after the presser in the same frame
  std::vector<int64_t> seen, escape;
  std::vector<float> mouseX;
  void OnFrame() override {
    if (TouchInput::GetButtonDown("Jump")) seen.push_back(Time::frameCount());
    if (Keys::GetKeyDown(Key::Escape)) escape.push_back(Time::frameCount());
    // Stored in every frame, so index i belongs to frame i + 1.
    mouseX.push_back(TouchInput::GetAxis("Mouse X"));
  }
};

class VirtualInput : public EngineTest {};

struct ScriptedDriver : InputDriver {
  // Must be set before the driver runs, since calling an empty std::function throws.
  std::function<void(Engine&)> fn;
  void Drive(Engine& e) override { fn(e); }
};

}  // namespace

TEST(TouchInput, PressedAndReleasedAreTrueForExactlyOneFrameAtAnyTimeScaleAndAcrossFixedSteps) {
  struct Case {
    const char* label;
    double frameStep;
    float timeScale;
    float fixedStep;
  } cases[] = {
      {"normal speed", 1.0 / 60.0, 1.0f, 0.02f},
      {"paused at 0.001", 1.0 / 60.0, 0.001f, 0.02f},
      {"five fixed steps per frame", 0.05, 1.0f, 0.01f},
      {"slow frames at 0.001 with a tiny fixed step", 0.25, 0.001f, 0.0001f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EngineSettings settings;
    settings.frameStep = c.frameStep;
    // A new host for each row starts the frame count over, which is why the same frame numbers 4
    // to 7 hold for all rows.
    Engine host(settings);
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedStep);
    auto* probe = host.CreateNode("probe")->AddComponent<FireProbe>();

    host.RunFrames(3);
    TouchInput::SetButtonDown("Fire");  // between frames 3 and 4
    EXPECT_FALSE(TouchInput::GetButtonDown("Fire")) << "seen before the next frame starts";
    host.RunFrames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire")) << "still true between frames until the next one";
    // Frames 5 and 6 run here, so the release lands before frame 7 and the button reads as held in
    // 4, 5 and 6.
    host.RunFrames(2);
    TouchInput::SetButtonUp("Fire");
    host.RunFrames(3);

    EXPECT_EQ(probe->downFrames, std::vector<int64_t>{4});
    EXPECT_EQ(probe->heldFrames, (std::vector<int64_t>{4, 5, 6}));
    EXPECT_EQ(probe->upFrames, std::vector<int64_t>{7});
    int stepsInFrame4 = 0;
    for (auto [frame, down] : probe->fixedSteps) {
      // Checked both ways: each step of frame 4 must see the press, however many there are, and no
      // step of another frame may.
      EXPECT_EQ(down, frame == 4) << "fixed step in frame " << frame;
      stepsInFrame4 += frame == 4;
    }
    // A step in frame 4 is certain only when one frame's scaled time covers a fixed step. At
    // normal speed 0.0167 is below 0.02, so frame 4 may have none; with 0.05 against 0.01, or
    // 0.00025 against 0.0001, there must be one.
    if (c.frameStep * c.timeScale >= c.fixedStep) {
      EXPECT_GE(stepsInFrame4, 1);
    }
  }
}

TEST_F(VirtualInput, InputChangedDuringAFrameIsSeenFromTheNextFrameByEveryReader) {
  Node* n = Make("input");
  auto* presser = n->AddComponent<JumpPresser>();
  auto* reader = n->AddComponent<JumpReader>();
  Frames(5);
  EXPECT_EQ(presser->seen, std::vector<int64_t>{4});
  EXPECT_EQ(reader->seen, std::vector<int64_t>{4});
  EXPECT_EQ(reader->escape, std::vector<int64_t>{4});
  // Pressed in frame 3, read in frame 4. Unlike the button edge, the axis keeps its value in frame
  // 5, as nothing sets it back.
  EXPECT_EQ(reader->mouseX, (std::vector<float>{0, 0, 0, 0.25f, 0.25f}));
}

TEST_F(VirtualInput, TimedHoldsCountRealTimeFromTheFrameTheyAreFirstSeenIn) {
  // At this scale the 40 frames below make less than a thousandth of a second of game time, so a
  // hold measured in game time would never end within the loop.
  Time::SetTimeScale(0.001f);  // holds run on real time
  TouchInput::HoldButton("Zoom", 0.5);
  TouchInput::HoldButton("Fire", 0);  // a tap
  Keys::Hold(Key::P, 0.25);
  std::vector<int> zoom, fire, p;
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    if (TouchInput::GetButton("Zoom")) zoom.push_back(frame);
    if (TouchInput::GetButton("Fire")) fire.push_back(frame);
    if (Keys::GetKey(Key::P)) p.push_back(frame);
    // This only pins the frame of a release that happens. A hold that never ended would be caught
    // by the count after the loop, 40 instead of 30.
    if (TouchInput::GetButtonUp("Zoom")) {
      EXPECT_EQ(frame, 31);
    }
    if (TouchInput::GetButtonUp("Fire")) {
      EXPECT_EQ(frame, 2);
    }
  }
  // Fatal on a mismatch, because front() on an empty vector is undefined.
  ASSERT_EQ(zoom.size(), 30u) << "0.5 s at 60 frames a second";
  EXPECT_EQ(zoom.front(), 1);
  EXPECT_EQ(fire, std::vector<int>{1});
  // 0.25 s at 60 frames a second is 15 frames.
  EXPECT_EQ(p.size(), 15u);
}

TEST_F(VirtualInput, ButtonEdgesFollowRealChangesOnly) {
  struct Case {
    const char* label;
    std::vector<bool> feed;  // true: press, false: release, all before one frame
    bool down, held, up;
  } cases[] = {
      {"press", {true}, true, true, false},
      {"press twice", {true, true}, true, true, false},
      {"tap within one frame", {true, false}, true, false, true},
      {"release when not held", {false}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the row before left behind. After "press" the button is still held, so the first
    // of the two frames carries its release edge and the second drops it again.
    TouchInput::SetButtonUp("B");
    Frames(2);
    // The whole feed goes in before a single frame, so press and release in one row both show as
    // edges of that frame while the button already reads as not held.
    for (bool press : c.feed) press ? TouchInput::SetButtonDown("B") : TouchInput::SetButtonUp("B");
    Frames(1);
    EXPECT_EQ(TouchInput::GetButtonDown("B"), c.down);
    EXPECT_EQ(TouchInput::GetButton("B"), c.held);
    EXPECT_EQ(TouchInput::GetButtonUp("B"), c.up);
  }
  // Pressing again while held is no new press.
  TouchInput::SetButtonDown("B");
  Frames(1);
  TouchInput::SetButtonDown("B");
  Frames(1);
  EXPECT_FALSE(TouchInput::GetButtonDown("B"));
  EXPECT_TRUE(TouchInput::GetButton("B"));
}

TEST_F(VirtualInput, VirtualControlsRegisterByNameAndUnknownOnesReadAsIdle) {
  EXPECT_FALSE(TouchInput::GetButton("Sprint"));
  EXPECT_FALSE(TouchInput::ButtonExists("Sprint")) << "reading does not create a control";
  EXPECT_EQ(TouchInput::GetAxisRaw("Joystick Look X"), 0.0f);

  EXPECT_TRUE(TouchInput::RegisterButton("Sprint"));
  // A second registration is refused and logged; the first control stays.
  EXPECT_FALSE(TouchInput::RegisterButton("Sprint"));
  EXPECT_TRUE(log_.Contains("already a virtual button named Sprint"));
  EXPECT_TRUE(TouchInput::RegisterAxis("Joystick Look X"));
  EXPECT_TRUE(TouchInput::ButtonExists("Sprint"));
  EXPECT_TRUE(TouchInput::AxisExists("Joystick Look X"));

  TouchInput::SetAxisNegative("Joystick Look X");
  TouchInput::SetButtonDown("Sprint");
  TouchInput::SetButtonDown("Lean Left");  // created on first press
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxis("Joystick Look X"), -1.0f);
  EXPECT_TRUE(TouchInput::GetButton("Lean Left"));

  EXPECT_TRUE(TouchInput::UnregisterButton("Sprint"));
  EXPECT_FALSE(TouchInput::UnregisterButton("Sprint"));
  // The button was still pressed and no frame has run since, so its state goes together with the
  // control at once.
  EXPECT_FALSE(TouchInput::GetButton("Sprint"));
}

TEST_F(VirtualInput, DriversActAtTheStartOfTheFrameTheirInputIsSeenIn) {
  auto& in = host().System<InputSystem>();
  auto failing = std::make_shared<ScriptedDriver>();
  failing->fn = [](Engine&) { throw std::runtime_error("driver broke"); };
  auto presser = std::make_shared<ScriptedDriver>();
  presser->fn = [](Engine& e) {
    // The frame count has already moved on when drivers run, so 2 here is the frame that is
    // starting.
    if (e.clock().frameCount == 2) TouchInput::SetButtonDown("Fire");
  };
  in.AddDriver(failing);
  in.AddDriver(presser);
  Frames(1);
  // The exception ends up in the log instead of leaving Frames, so one broken driver does not stop
  // the frame.
  EXPECT_TRUE(log_.Contains("driver broke"));
  EXPECT_FALSE(TouchInput::GetButtonDown("Fire"));
  // Removal goes by address; the test's shared pointer still keeps the object alive.
  EXPECT_TRUE(in.RemoveDriver(failing.get()));
  Frames(1);
  EXPECT_TRUE(TouchInput::GetButtonDown("Fire")) << "pressed by a driver in frame 2, seen in frame 2";
  EXPECT_EQ(in.driverCount(), 1u);
}

TEST_F(VirtualInput, KeysAndCursorKeepTheirStatePerHost) {
  Keys::Tap(Key::Escape);
  Frames(1);
  EXPECT_TRUE(Keys::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Keys::GetKey(Key::Escape));
  Frames(1);
  EXPECT_FALSE(Keys::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Keys::GetKeyUp(Key::Escape));

  EXPECT_TRUE(Cursor::visible());
  Cursor::SetVisible(false);
  Cursor::SetLockState(CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  {
    // The inner host becomes the current one while it lives. When the block ends, the static calls
    // reach the fixture's host again, whose cursor must still be hidden.
    Engine other;
    EXPECT_TRUE(Cursor::visible()) << "a new host starts with the cursor shown";
  }
  EXPECT_FALSE(Cursor::visible());
}

TEST(Keys, NamesReadBackCaseInsensitivelyWithTheBackKeyAsEscape) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  } cases[] = {
      {"Escape", Key::Escape}, {"escape", Key::Escape}, {"Back", Key::Escape}, {"p", Key::P},
      {"Z", Key::Z},           {"7", Key::Alpha7},      {"Alpha0", Key::Alpha0}, {"Enter", Key::Return},
      {"", std::nullopt},      {"F13", std::nullopt},   {"Esc ape", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Each key's own name must read back as that key. This counts on the values running from 0
  // without gaps, with Count as the last.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
  }
}

TEST(TouchInput, WithoutARunningHostReadsAreIdleAndWritesDoNothing) {
  // A plain TEST, so no fixture creates a host. One left alive by another test would make the
  // checks below meaningless, hence the fatal check.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  TouchInput::SetButtonDown("Fire");
  EXPECT_FALSE(TouchInput::GetButton("Fire"));
  EXPECT_FALSE(Keys::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Cursor::visible());
}
