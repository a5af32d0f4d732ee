#pragma once
// The first-person input of the hunting scenes: each frame it reads the touch controls' named buttons
// and axes into the kit's input state, with the one-button scope-and-shoot gesture. Holding "Fire"
// for 0.3 s asks for the scope; letting go after more than 0.5 s asks for a shot (the shot itself
// ends both requests); a shorter hold, or a release after the HUD's cancel, drops the scope request
// without a shot. Direction buttons and the automatic walk make the move input, the look stick,
// raw look axes and swipe buttons the look input.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/kits/firstperson/KitInput.h"

class FirstPersonPlayer;

class InputControl : public engine::KitInput {
  ENGINE_COMPONENT(InputControl)
 public:
  /// Seconds "Fire" must be held before the scope is asked for.
  static constexpr float kScopeHold = 0.3f;
  /// A release later than this many seconds after the press shoots.
  static constexpr float kShotHold = 0.5f;
  /// Look values of the swipe buttons.
  static constexpr float kSwipeValue = 0.3f;
  /// Move input of the automatic walk (forward).
  static constexpr float kAutoWalk = 0.5f;

  /// The player's input state; set when it starts.
  static inline engine::Ref<InputControl> instance;

  // The scope-and-shoot gesture.
  bool iszoomstart = false;  ///< "Fire" is being held for the scope
  float zomestart = 0;       ///< game time the hold began, seconds
  float lastTime = 0;        ///< game time of the last "Fire" press (0 after a release), seconds
  bool cancelShot = false;   ///< the HUD's cancel voided the pending release
  bool toggleCameraDown = false;  ///< set when the briefing hands over to play
  bool toggleCameraHold = false;  ///< set when the briefing hands over to play

  // Movement and look.
  float moveXButton = 0;       ///< -1, 0 or 1 from the direction buttons
  float moveYButton = 0;
  engine::Vec2 moveInput;      ///< analogue move (only the automatic walk sets it)
  float deadzone = 0.2f;       ///< shorter move or look vectors count as none
  engine::Vec2 lookInput;      ///< the accelerated look stick
  float swipeValueLeft = 0;
  float swipeValueRight = 0;

  engine::Ref<FirstPersonPlayer> FirstPersonPlayerComponent;  ///< the player on the same object

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void OnFrame() override;

  /// value x |value| x smoothed frame time x 60.
  static float AccelerateInput(float value);
  /// Drops the scope request (a scene button).
  void DoNothing();

 private:
  /// A vector shorter than the dead zone is none; a longer one keeps its direction with the dead zone
  /// taken off its length and the rest scaled back to 0..1.
  engine::Vec2 DeadZone(engine::Vec2 v) const;
  void ReadFire(float now);
  void ReadButtons();
  void ReadPad();

  bool pressRecorded_ = false;  // a "Fire" press was seen since the last release
  float padX_ = 0;
  float padY_ = 0;
};
