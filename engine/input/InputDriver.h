#pragma once
// Something that feeds input the way a person would: an input script, the built-in autoplayer.
namespace engine {

class Engine;

/// Called at the start of every frame, before that frame's input is fixed, so whatever it presses is
/// seen by the same frame. A driver may only do what a person can: touch the on-screen controls that
/// press virtual buttons and move axes while they are on screen (OnScreenControls), click buttons by
/// their node path (Ui::ClickByPath) and press keys (Keys).
class InputDriver {
 public:
  virtual ~InputDriver() = default;
  /// One frame's worth of input.
  virtual void Drive(Engine& engine) = 0;
};

}  // namespace engine
