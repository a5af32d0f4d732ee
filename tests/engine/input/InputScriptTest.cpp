/*
 * Covers timed input scripts from text to effect. The first tests parse text and check the exact
 * error or the exact list of commands; the later ones hand a parsed script to InputScriptPlayer,
 * step the engine and watch buttons, axes, keys, click bindings, ad outcomes and the log. Script
 * times are real seconds from the start of the engine, so each playback needs a fresh one. A bad
 * line stops a script before it runs, while a command that cannot be carried out during play is
 * logged and the rest goes on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Keys.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A script that does not parse fails the test with its error and comes back empty, so the caller
// never reads a missing script. The name given here is what the "play.txt:N" prefixes in the
// expected log lines refer to.
InputScript MustParse(const std::string& text) {
  InputScriptResult r = InputScript::Parse(text, "play.txt");
  EXPECT_TRUE(r) << r.error;
  return r ? *r.script : InputScript{};
}

class ScriptPlayback : public EngineTest {
 protected:
  InputScriptPlayer& player() { return host().System<InputScriptPlayer>(); }
  void Play(const std::string& text) { player().Play(MustParse(text)); }
  // The touch controls on screen: a button for each of `buttons` and the look pad.
  Node* Controls(std::initializer_list<const char*> buttons) {
    Node* panel = Make("Controls");
    // The node is called "ZoomButton" while the control drives "Zoom": scripts press by the
    // control's name, not by the node's.
    for (const char* b : buttons) OnScreenControls::AddButton(*Make(std::string(b) + "Button", panel), b);
    // One pad serves both look axes, so a script can move either of them without a control of its
    // own.
    OnScreenControls::AddPad(*Make("LookPad", panel), {"Mouse X", "Mouse Y"});
    return panel;
  }
};

// Receives the click bindings of the script's buttons.
class Menu : public Component {
  ENGINE_COMPONENT(Menu)
 public:
  std::vector<std::string> calls;
  void OnNext(int page) { calls.push_back("next " + std::to_string(page)); }
  // std::to_string writes six decimals, so a press at half a second reads "down 0.500000" in the
  // expected calls.
  void OnBuildDown() { calls.push_back("down " + std::to_string(Time::unscaledTime())); }
  void OnBuildUp() { calls.push_back("up " + std::to_string(Time::unscaledTime())); }
  // Bindings name their method as text, so the handlers are listed here under the names the tests
  // pass to AddBinding.
  static void RegisterMethods(MethodTable& m) {
    m.Add("OnNext", &Menu::OnNext);
    m.Add("OnBuildDown", &Menu::OnBuildDown);
    m.Add("OnBuildUp", &Menu::OnBuildUp);
  }
};

}  // namespace

TEST(InputScript, MalformedLinesAreRejectedBeforeTheRunWithTheirLineNumberAndAOneLineReason) {
  struct Case {
    // A std::string and not a char pointer because of the last case: its text holds a NUL byte,
    // and the explicit length of 13 keeps the two letters after it.
    std::string text;
    const char* error;
  } cases[] = {
      {"0.5 press Zoom\nsoon press Zoom\n", "play.txt:2: the time at the start of a line must be a number, got 'soon'"},
      {"-1 press Zoom", "play.txt:1: the time must be 0 or more, got '-1'"},
      {"nan press Zoom", "play.txt:1: the time at the start of a line must be a number"},
      {"1e999 press Zoom", "play.txt:1: the time at the start of a line must be a number"},
      {"# intro\n\n2", "play.txt:3: a command must follow the time"},
      {"1 jump", "play.txt:1: unknown command 'jump' (press, release, hold, tap, axis, click, touch, lift, key or ad)"},
      {"1 press", "play.txt:1: expected press NAME"},
      {"1 press Zoom Fire", "play.txt:1: unexpected 'Fire' (expected press NAME)"},
      {"1 press \"\"", "play.txt:1: the control name is empty"},
      {"1 press \"Mouse X", "play.txt:1: a quote is not closed"},
      {"1 press \"Mouse\"X", "play.txt:1: a closing quote must be followed by a space"},
      {"1 hold Zoom", "play.txt:1: expected hold NAME SECONDS"},
      {"1 hold Zoom 0", "play.txt:1: the hold time must be above 0, got '0'"},
      {"1 hold Zoom long", "play.txt:1: the hold time must be a number, got 'long'"},
      {"1 axis \"Mouse X\"", "play.txt:1: expected axis NAME VALUE [for SECONDS]"},
      {"1 axis \"Mouse X\" left", "play.txt:1: the axis value must be a number, got 'left'"},
      {"1 axis \"Mouse X\" 0.5 during 2", "play.txt:1: unexpected 'during' (expected axis NAME VALUE [for SECONDS])"},
      {"1 axis \"Mouse X\" 0.5 for", "play.txt:1: unexpected 'for'"},
      {"1 axis \"Mouse X\" 0.5 for -2", "play.txt:1: the time after 'for' must be above 0, got '-2'"},
      {"1 click", "play.txt:1: expected click NODE/PATH"},
      {"1 touch Canvas/Build 3", "play.txt:1: unexpected '3' (expected touch NODE/PATH [for SECONDS])"},
      {"1 touch Canvas/Build for 0", "play.txt:1: the time after 'for' must be above 0, got '0'"},
      {"1 lift", "play.txt:1: expected lift NODE/PATH"},
      {"1 key Esc", "play.txt:1: unknown key 'Esc'"},
      {"1 key P for", "play.txt:1: unexpected 'for'"},
      {"1 ad maybe", "play.txt:1: the ad outcome must be earned, skipped or nofill, got 'maybe'"},
      {"2 press Zoom\n1 release Zoom", "play.txt:2: the time 1 is before the time of line 1"},
      {std::string("1 press Zo\0om", 13), "play.txt:1: the line holds a NUL byte"},
  };
  for (const auto& c : cases) {
    InputScriptResult r = InputScript::Parse(c.text, "play.txt");
    EXPECT_FALSE(r) << c.text;
    // Compares only the start of the message: rfind with position 0 can match nowhere else. That
    // lets some cases leave out the tail, such as the offending word.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.text << "\n -> " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(InputScript, ReadsEveryCommandWithQuotesCommentsAndWindowsLineEnds) {
  InputScript s = MustParse(
      "# warm-up\r\n"
      "0     press Zoom   # aim\r\n"
      "0.5   hold \"Select Weapon 1\" 1.2\n"
      "0.5   tap Fire\n"
      "1     axis \"Mouse X\" -0.75 for 0.5\n"
      "1     axis \"Joystick Look Y\" 1\n"
      "2     click \"Canvas/Level Menu/Next\"\n"
      "3     key Escape\n"
      "3     key p for 2\n"
      "4     release Zoom\n"
      "6     ad nofill\n");
  using K = InputCommand::Kind;
  ASSERT_EQ(s.commands.size(), 10u);
  // A duration of -1 means the line gave none. Key commands leave the name empty, and an ad
  // command carries its outcome there.
  struct Want {
    K kind;
    double time;
    const char* name;
    double seconds;
    int line;
  } want[] = {
      {K::Press, 0, "Zoom", -1, 2},
      {K::Hold, 0.5, "Select Weapon 1", 1.2, 3},
      {K::Tap, 0.5, "Fire", -1, 4},
      {K::Axis, 1, "Mouse X", 0.5, 5},
      {K::Axis, 1, "Joystick Look Y", -1, 6},
      {K::Click, 2, "Canvas/Level Menu/Next", -1, 7},
      {K::Key, 3, "", -1, 8},
      {K::Key, 3, "", 2, 9},
      {K::Release, 4, "Zoom", -1, 10},
      {K::Ad, 6, "nofill", -1, 11},
  };
  for (size_t i = 0; i < s.commands.size(); ++i) {
    const InputCommand& c = s.commands[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.kind, want[i].kind);
    EXPECT_DOUBLE_EQ(c.time, want[i].time);
    EXPECT_EQ(c.name, want[i].name);
    EXPECT_DOUBLE_EQ(c.seconds, want[i].seconds);
    EXPECT_EQ(c.line, want[i].line);
  }
  // The axis value and the key have fields of their own, so they are checked apart from the table.
  // Index 3 is the first axis line, and 6 and 7 are the key lines.
  EXPECT_FLOAT_EQ(s.commands[3].value, -0.75f);
  EXPECT_EQ(s.commands[6].key, Key::Escape);
  // The script wrote a small "p": letter case does not matter for this key.
  EXPECT_EQ(s.commands[7].key, Key::P);
  // An empty text is a valid script with nothing to do, not an error.
  EXPECT_TRUE(MustParse("").commands.empty());
}

TEST(InputScript, AnUnreadableFileIsOneLineNamingIt) {
  struct Case {
    // A missing file and a directory: the second path exists but has no text to read, and must
    // give the same message.
    std::string path;
  } cases[] = {{"/nonexistent/script.txt"}, {::testing::TempDir()}};
  for (const auto& c : cases) {
    InputScriptResult r = InputScript::Load(c.path);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "cannot read input script '" + c.path + "'");
  }
  std::string path = ::testing::TempDir() + "ombrelux-input-bad.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(path) << "1 press Zoom\n2 wave\n";
  InputScriptResult bad = InputScript::Load(path);
  // Load puts the path it was given where the parse tests have "play.txt", so the message points
  // to the line in the real file.
  EXPECT_EQ(bad.error, path + ":2: unknown command 'wave' (press, release, hold, tap, axis, click, touch, lift, key or ad)");
  std::remove(path.c_str());
}

TEST(InputScriptPlayer, AnAxisHeldForHalfASecondReadsItsValueForThatLongAndZeroAfter) {
  struct Case {
    const char* label;
    float timeScale;
  } cases[] = {{"normal speed", 1.0f}, {"time scale 0.001 (the axis runs on real time)", 0.001f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Engine host;  // a fresh host per case: script times count from its start
    Time::SetTimeScale(c.timeScale);
    OnScreenControls::AddPad(*host.ActiveScene().CreateNode("LookPad"), {"Mouse X"});
    host.System<InputScriptPlayer>().Play(MustParse("1 axis \"Mouse X\" 0.5 for 0.5\n"));
    std::vector<double> timesWithValue;
    // Runs past the end of the axis command at 1.5 s, so that a value held too long would add
    // frames to the list.
    while (host.clock().unscaledTime < 2.0) {
      host.Step();
      float v = TouchInput::GetAxisRaw("Mouse X");
      if (v != 0) {
        // Exact comparison is right here: 0.5 has an exact float form, and the raw axis must give
        // the script's value unsmoothed.
        EXPECT_EQ(v, 0.5f);
        timesWithValue.push_back(host.clock().unscaledTime);
      }
    }
    // At 60 frames a second, 0.5 s is 30 frames. The first is at 1 s and the last at 1 + 29/60 s;
    // the frame at 1.5 s already reads zero.
    ASSERT_EQ(timesWithValue.size(), 30u);
    EXPECT_NEAR(timesWithValue.front(), 1.0, 1e-9);
    EXPECT_NEAR(timesWithValue.back(), 1.0 + 29.0 / 60.0, 1e-9);
    EXPECT_TRUE(host.System<InputScriptPlayer>().finished());
  }
}

TEST_F(ScriptPlayback, CommandsRunInTheFrameTheirTimeIsReached) {
  Node* canvas = Make("Canvas");
  Node* panel = Make("Panel", canvas);
  auto* menu = panel->AddComponent<Menu>();
  auto* next = Make("Next", panel)->AddComponent<Button>();
  // The 2 is the argument stored with the binding; it reaches OnNext as the page, hence "next 2"
  // below.
  next->AddBinding(panel, "OnNext", 2);
  Controls({"Zoom", "Fire"});
  std::vector<std::string> ads;
  InputScriptPlayer::SetAdOutcomeHandler([&](const std::string& outcome) { ads.push_back(outcome); });
  Play("0.5 press Zoom\n"
       "1   hold Fire 0.25\n"
       "1   release Zoom\n"
       "1.5 click Canvas/Panel/Next\n"
       "1.5 key Escape\n"
       "2   ad earned\n"
       "2   ad skipped\n");

  struct Seen {
    // -1 stands for not seen yet. An edge that never comes keeps it and fails the time checks
    // after the loop.
    double zoomDown = -1, zoomUp = -1, fireDown = -1, fireUp = -1, escape = -1;
  } seen;
  // Keeps the time of an edge and fails if the same edge turns up in a second frame, since a press
  // or release must show for one frame only.
  auto mark = [&](double& at, bool now) {
    if (now) {
      EXPECT_LT(at, 0) << "an edge seen twice";
      at = host().clock().unscaledTime;
    }
  };
  while (host().clock().unscaledTime < 2.5) {
    // One frame at a time, because an edge is gone a frame later and a longer step could skip it.
    Frames(1);
    mark(seen.zoomDown, TouchInput::GetButtonDown("Zoom"));
    mark(seen.zoomUp, TouchInput::GetButtonUp("Zoom"));
    mark(seen.fireDown, TouchInput::GetButtonDown("Fire"));
    mark(seen.fireUp, TouchInput::GetButtonUp("Fire"));
    mark(seen.escape, Keys::GetKeyDown(Key::Escape));
    // Frame times are sums of small steps, so the frame meant for 1.5 s may fall a hair short of
    // it. The margin keeps that frame, where the click is due, out of this check.
    if (host().clock().unscaledTime < 1.5 - 1e-9) {
      EXPECT_TRUE(menu->calls.empty());
    }
  }
  EXPECT_NEAR(seen.zoomDown, 0.5, 1e-9);
  EXPECT_NEAR(seen.zoomUp, 1.0, 1e-9);
  EXPECT_NEAR(seen.fireDown, 1.0, 1e-9);
  // The hold lets go by itself, 0.25 s after its press at 1 s; the script has no release line for
  // it.
  EXPECT_NEAR(seen.fireUp, 1.25, 1e-9);
  EXPECT_NEAR(seen.escape, 1.5, 1e-9);
  EXPECT_EQ(menu->calls, std::vector<std::string>{"next 2"});
  EXPECT_EQ(ads, (std::vector<std::string>{"earned", "skipped"}));
  EXPECT_TRUE(player().finished());
  // One for each script line: the hold counts once although it both presses and releases.
  EXPECT_EQ(player().executed(), 7u);
}

TEST_F(ScriptPlayback, AClickThatCannotLandAndAnAdWithNobodyToTakeItAreLoggedAndTheRunGoesOn) {
  Controls({"Zoom"});
  Play("0 click Canvas/Missing\n"
       "0 ad earned\n"
       "0.1 press Zoom\n");
  // Long enough to reach the press at 0.1 s, which shows that the two failed commands before it
  // did not end the run.
  Seconds(0.2);
  EXPECT_TRUE(log_.Contains("Click on Canvas/Missing ignored: no such node"));
  // No ad handler is set in this test, so the outcome has no taker. The message gives the script
  // line it came from.
  EXPECT_TRUE(log_.Contains("play.txt:2: ad outcome 'earned' dropped"));
  EXPECT_TRUE(TouchInput::GetButton("Zoom"));
}

TEST_F(ScriptPlayback, ATouchHoldsAFingerOnAControlUntilItsTimeOrItsLift) {
  Node* canvas = Make("Canvas");
  auto* island = canvas->AddComponent<Menu>();
  auto* build = Make("Build", canvas)->AddComponent<PointerTrigger>();
  build->onPointerDown.AddBinding(canvas, "OnBuildDown");
  build->onPointerUp.AddBinding(canvas, "OnBuildUp");
  // The first touch ends by its own time, at 0.5 + 1.5 = 2 s. The second has no time and lasts
  // until the lift at 3.5 s, and the lift at 4 s finds no finger left.
  Play("0.5 touch Canvas/Build for 1.5\n"
       "3   touch Canvas/Build\n"
       "3.5 lift Canvas/Build\n"
       "4   lift Canvas/Build\n");
  Seconds(2.5);
  EXPECT_EQ(island->calls, (std::vector<std::string>{"down 0.500000", "up 2.000000"}));
  EXPECT_FALSE(build->isPressed());
  Seconds(2);
  // Two downs and two ups: the extra lift at 4 s is only logged and sends no second "up".
  EXPECT_EQ(island->calls.size(), 4u);
  EXPECT_EQ(island->calls[3], "up 3.500000");
  EXPECT_TRUE(log_.Contains("Lift on Canvas/Build ignored: the control is not pressed"));
}

TEST_F(ScriptPlayback, ButtonsAndAxesArePressedOnlyThroughControlsOnScreen) {
  Node* controls = Controls({"Zoom", "Fire"});
  controls->SetActive(false);  // the walk to cover hides them
  Play("0.5 press Zoom\n"
       "0.5 hold Fire 0.5\n"
       "0.5 tap Fire\n"
       "0.5 axis \"Mouse X\" 0.5 for 1\n"
       "0.6 release Zoom\n"
       "1   press Zoom\n"
       "1   axis \"Mouse X\" 0.5 for 1\n"
       "1.5 press Jump\n");
  bool anything = false;
  // Stops before the commands at 1 s, so the controls can be shown again in time for them.
  while (host().clock().unscaledTime < 0.9) {
    Frames(1);
    anything = anything || TouchInput::GetButton("Zoom") || TouchInput::GetButton("Fire") ||
               TouchInput::GetAxisRaw("Mouse X") != 0;
  }
  EXPECT_FALSE(anything) << "nothing on screen to touch";
  for (const char* line : {"play.txt:1: Zoom ignored: no control for it can be touched now",
                           "play.txt:2: Fire ignored: no control for it can be touched now",
                           "play.txt:3: Fire ignored: no control for it can be touched now",
                           "play.txt:4: Mouse X ignored: no control for it can be touched now",
                           "play.txt:5: Zoom ignored: no finger is on its control"}) {
    EXPECT_TRUE(log_.Contains(line)) << line;
  }

  controls->SetActive(true);  // in cover: the controls are back
  // Reaches about 1.1 s, past the commands at 1 s and well inside the axis hold, which runs to 2
  // s.
  Seconds(0.2);
  EXPECT_TRUE(TouchInput::GetButton("Zoom"));
  EXPECT_EQ(TouchInput::GetAxisRaw("Mouse X"), 0.5f);
  Seconds(0.5);
  EXPECT_TRUE(log_.Contains("play.txt:8: Jump ignored: no control for it can be touched now"))
      << "a button the screen has no control for";
  // A finger on the zoom button when the controls go: the button lets go.
  controls->SetActive(false);
  // The script's only release was spent at 0.6 s, so hiding the panel is all that can end this
  // press. It shows as an ordinary button-up edge in the same frame.
  Frames(1);
  EXPECT_FALSE(TouchInput::GetButton("Zoom"));
  EXPECT_TRUE(TouchInput::GetButtonUp("Zoom"));
}
