#pragma once
// Plays an input script on the current host: each command runs at the start of the first frame whose
// real time has reached the command's time, before that frame's input is fixed, so the frame sees it.
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputScriptPlayer : public EngineSystem {
 public:
  /// Receives "earned", "skipped" or "nofill" for the next rewarded video.
  using AdOutcomeHandler = std::function<void(const std::string& outcome)>;

  explicit InputScriptPlayer(Engine& engine);

  /// Plays `script` from its first command (replacing one still playing).
  void Play(InputScript script);
  /// Stops playing; holds already started still end on time.
  void Stop();
  /// True when there is no command left to run.
  bool finished() const;
  /// Commands run so far.
  size_t executed() const;

  /// Where ad outcomes go on the current host (the app wires the ads kit here); without a handler an
  /// ad command is logged as dropped.
  static void SetAdOutcomeHandler(AdOutcomeHandler handler);

 private:
  struct Driver;
  std::shared_ptr<Driver> driver_;
};

}  // namespace engine
