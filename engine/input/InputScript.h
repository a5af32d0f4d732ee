#pragma once
// Input scripts: timed touches for a run of the game (`ombrelux play --input FILE`), read and checked
// whole before the run starts.
//
// One command per line, each starting with its time: seconds of real (unscaled) time since the host
// started, never earlier than the line before. Commands due in the same frame run in file order.
// Names with spaces go in double quotes; `#` starts a comment; blank lines are skipped. Virtual
// buttons and axes are reached only through their on-screen controls (OnScreenControls.h): one that is
// hidden or inactive at the time is not touched, and the line is logged as ignored.
//
//   0.5  press Zoom                   a finger on the on-screen button of Zoom (it stays down)
//   1    hold Fire 1.2                down now, up 1.2 s later
//   1    tap Jump                     down for one frame
//   2    axis "Mouse X" 0.5           a thumb on the pad of the axis: its value (it stays)
//   2    axis "Mouse Y" 0.5 for 0.5   the axis' value for 0.5 s, then 0
//   3    release Zoom                 the finger lifts from the button
//   4    click Canvas/Panel/Next      click the control at that node path, as a person would
//   4    touch Canvas/Build for 3     a finger down on the control at that path, lifted 3 s later
//   4    touch Canvas/Build           a finger down (it stays down) ...
//   9    lift Canvas/Build            ... and lifted
//   5    key Escape                   a key down for one frame (Escape, A..Z, 0..9, Space, Return ...)
//   5    key P for 2                  a key held for 2 s
//   6    ad earned                    outcome of the next rewarded video: earned, skipped or nofill
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Keys.h"

namespace engine {

struct InputCommand {
  enum class Kind { Press, Release, Hold, Tap, Axis, Click, Touch, Lift, Key, Ad };

  double time = 0;       ///< real seconds since the host started
  Kind kind = Kind::Press;
  std::string name;      ///< control name, node path or ad outcome
  float value = 0;       ///< axis value
  double seconds = -1;   ///< how long a hold, a timed axis, a touch or a held key lasts; -1: not timed
  Key key = Key::Escape;
  int line = 0;          ///< line in the script file
};

struct InputScriptResult;

class InputScript {
 public:
  std::string fileName;
  std::vector<InputCommand> commands;  ///< in time order

  /// Reads a whole script; the first bad line gives the error "FILE:LINE: reason".
  static InputScriptResult Parse(std::string_view text, std::string fileName);
  /// Reads the file at `path`; an unreadable file gives "cannot read input script 'PATH'".
  static InputScriptResult Load(const std::string& path);
};

struct InputScriptResult {
  std::optional<InputScript> script;  ///< set when every line is good
  std::string error;                  ///< one line, when one is not
  explicit operator bool() const { return script.has_value(); }
};

/// The ad outcomes a script may name.
bool IsAdOutcome(std::string_view outcome);

}  // namespace engine
