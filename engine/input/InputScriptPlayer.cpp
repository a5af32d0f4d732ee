#include "engine/input/InputScriptPlayer.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/ui/Ui.h"

namespace engine {

struct InputScriptPlayer::Driver : InputDriver {
  struct Lift {
    std::string path;
    double at;  // real time
  };

  InputScript script;
  size_t next = 0;
  AdOutcomeHandler adHandler;
  std::vector<Lift> lifts;  // timed touches still down, in the order they went down
  Fingers fingers;          // on the on-screen buttons of the virtual buttons the script presses

  void Drive(Engine& engine) override {
    // Same slack as the timed holds: a command at 0.5 s runs in the frame that starts at 0.5 s.
    const double now = engine.clock().unscaledTime;
    const double due = now + 1e-9;
    for (size_t i = 0; i < lifts.size();) {
      if (lifts[i].at <= due) {
        std::string path = std::move(lifts[i].path);
        lifts.erase(lifts.begin() + static_cast<long>(i));
        Ui::PointerUpByPath(path);
      } else {
        ++i;
      }
    }
    fingers.Update(now);
    InputSystem& in = engine.System<InputSystem>();
    while (next < script.commands.size() && script.commands[next].time <= due) {
      const InputCommand c = script.commands[next++];  // a copy: a click may replace the script
      Run(c, in, now);
    }
  }

  void Ignored(const InputCommand& c, const char* why) const {
    Log::Warning(script.fileName, ":", c.line, ": ", c.name, " ignored: ", why);
  }
  void Touched(const InputCommand& c, bool landed) const {
    if (!landed) Ignored(c, "no control for it can be touched now");
  }

  void Run(const InputCommand& c, InputSystem& in, double now) {
    using K = InputCommand::Kind;
    switch (c.kind) {
      // Virtual buttons and axes are reached through their on-screen controls, as a finger reaches them.
      case K::Press: Touched(c, fingers.Press(c.name, now)); break;
      case K::Release:
        if (!fingers.Lift(c.name)) Ignored(c, "no finger is on its control");
        break;
      case K::Hold: Touched(c, fingers.Press(c.name, now, c.seconds)); break;
      case K::Tap: Touched(c, fingers.Press(c.name, now, 0)); break;
      case K::Axis: Touched(c, fingers.Slide(c.name, c.value, c.seconds > 0 ? c.seconds : -1)); break;
      case K::Click: Ui::ClickByPath(c.name); break;
      case K::Touch:
        if (Ui::PointerDownByPath(c.name) == ClickResult::Clicked && c.seconds > 0) {
          lifts.push_back({c.name, now + c.seconds});
        }
        break;
      case K::Lift: Ui::PointerUpByPath(c.name); break;
      case K::Key: in.HoldKey(c.key, c.seconds > 0 ? c.seconds : 0); break;
      case K::Ad:
        if (adHandler) {
          adHandler(c.name);
        } else {
          Log::Warning(script.fileName, ":", c.line, ": ad outcome '", c.name, "' dropped: nothing takes ad outcomes");
        }
        break;
    }
  }
};

InputScriptPlayer::InputScriptPlayer(Engine& engine) : driver_(std::make_shared<Driver>()) {
  engine.System<InputSystem>().AddDriver(driver_);
}

void InputScriptPlayer::Play(InputScript script) {
  driver_->script = std::move(script);
  driver_->next = 0;
}

void InputScriptPlayer::Stop() { driver_->next = driver_->script.commands.size(); }

bool InputScriptPlayer::finished() const { return driver_->next >= driver_->script.commands.size(); }

size_t InputScriptPlayer::executed() const { return driver_->next; }

void InputScriptPlayer::SetAdOutcomeHandler(AdOutcomeHandler handler) {
  Engine::Current().System<InputScriptPlayer>().driver_->adHandler = std::move(handler);
}

}  // namespace engine
