/*
 * Turns touch, pad and mouse input into the control fields, once a frame. One fire button serves
 * both scope and shot: holding it asks for the scope, and letting go after a long enough hold asks
 * for the shot. The press time, the release and the cancel flag therefore carry over between
 * frames. Movement and look add several sources together, and the pad's presses are worked out
 * from the previous frame's axes.
 */
#include "player/first_person/InputControl.h"

#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/input/TouchInput.h"
#include "player/first_person/FirstPersonPlayer.h"

using engine::TouchInput;
using engine::Vec2;

namespace {

// Holding both buttons cancels out to 0, the same as holding neither.
float Buttons(std::string_view negative, std::string_view positive) {
  const bool neg = TouchInput::GetButton(negative);
  const bool pos = TouchInput::GetButton(positive);
  return neg == pos ? 0.0f : (pos ? 1.0f : -1.0f);
}

}  // namespace

void InputControl::RegisterMethods(engine::MethodTable& m) { m.Add("DoNothing", &InputControl::DoNothing); }

void InputControl::OnFirstFrame() {
  instance = this;
  // A player that is already assigned is kept; otherwise it is looked up on this node.
  if (!FirstPersonPlayerComponent) FirstPersonPlayerComponent = GetComponent<FirstPersonPlayer>();
}

float InputControl::AccelerateInput(float value) {
  // Squares the value but keeps its sign, so small movements become finer: at 60 frames a second
  // 0.5 gives 0.25 and -0.5 gives -0.25. The frame time factor doubles this at 30 frames a second.
  return value * engine::Mathf::Abs(value) * engine::Time::smoothDeltaTime() * 60.0f;
}

// Withdraws the scope request; registered so that it can be called by name.
void InputControl::DoNothing() { zoomHold = false; }

Vec2 InputControl::DeadZone(Vec2 v) const {
  const float length = v.Magnitude();
  if (length < deadzone) return Vec2::Zero();
  // Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
  // jumping. With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5 in the same
  // direction.
  return v.Normalized() * ((length - deadzone) / (1.0f - deadzone));
}

void InputControl::OnFrame() {
  const float now = engine::Time::time();
  // Runs before ReadFire, so a release in this same frame can still withdraw the request.
  if (iszoomstart && now > zomestart + kScopeHold) zoomHold = true;

  const FirstPersonPlayer* player = FirstPersonPlayerComponent.Get();
  // Without a player, or during a restart, nothing more is read, and a pending shot is dropped so
  // that it does not go off afterwards.
  if (!player || player->restarting) {
    fireHold = false;
    return;
  }

  moveXButton = Buttons("Left", "Right");
  moveYButton = Buttons("Back", "Forward");
  // Automatic walking replaces the stick's value before the dead zone is applied, so kAutoWalk
  // passes through it too.
  if (MConstants::AutoMove) moveInput = Vec2(0, kAutoWalk);
  moveInput = DeadZone(moveInput);
  lookInput = DeadZone(Vec2(AccelerateInput(TouchInput::GetAxis("Joystick Look X")),
                            AccelerateInput(TouchInput::GetAxis("Joystick Look Y"))));
  // Button and stick add up, so a held button at 1 with the stick at 0.5 would be 1.5; the clamp
  // keeps it at 1.
  moveX = engine::Mathf::Clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = engine::Mathf::Clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

  swipeValueLeft = TouchInput::GetButton("SwipLeft") ? -kSwipeValue : 0.0f;
  swipeValueRight = TouchInput::GetButton("SwipRight") ? kSwipeValue : 0.0f;
  if (MConstants::AutoMove) {
    lookX = 0;
  } else {
    lookX = TouchInput::GetAxisRaw("Mouse X") + lookInput.x + swipeValueLeft + swipeValueRight;
    lookY = TouchInput::GetAxisRaw("Mouse Y") + lookInput.y;
  }

  ReadFire(now);
  ReadPad();
  ReadButtons();
}

void InputControl::ReadFire(float now) {
  firePress = TouchInput::GetButtonDown("Fire");
  // A new press starts both clocks, zomestart for the scope and lastTime for the shot, and clears
  // any earlier cancel or unused shot.
  if (firePress) {
    cancelShot = false;
    zomestart = now;
    iszoomstart = true;
    fireHold = false;
    lastTime = now;
    pressRecorded_ = true;
  }
  // Tested separately from the press, so a tap that begins and ends within one frame is handled in
  // order: the press is recorded, then the release finds no hold time.
  if (TouchInput::GetButtonUp("Fire")) {
    iszoomstart = false;
    // Only a release of a press seen here can shoot: a release whose press fell while input was not
    // read (a restart, before the first frame) has no hold to measure.
    if (pressRecorded_ && now > lastTime + kShotHold && !cancelShot) {
      fireHold = true;
    } else {
      // A release that does not shoot also gives up the scope; one that does shoot leaves zoomHold
      // as it is.
      zoomHold = false;
    }
    lastTime = 0;
    pressRecorded_ = false;
  }
}

void InputControl::ReadPad() {
  const float x = TouchInput::GetAxis("Xbox Dpad X");
  const float y = TouchInput::GetAxis("Xbox Dpad Y");
  xboxDpadLeftHold = x < 0;
  xboxDpadRightHold = x > 0;
  xboxDpadUpHold = y > 0;
  xboxDpadDownHold = y < 0;
  // A press lasts one frame: going from 0 to -1 reports left once, and staying at -1 reports
  // nothing more. A direct flip from 1 to -1 counts too.
  xboxDpadLeftPress = x < 0 && padX_ >= 0;
  xboxDpadRightPress = x > 0 && padX_ <= 0;
  xboxDpadUpPress = y > 0 && padY_ <= 0;
  xboxDpadDownPress = y < 0 && padY_ >= 0;
  // Stored only after the comparisons above, which need the previous frame's values.
  padX_ = x;
  padY_ = y;
}

// The Hold fields stay true while a button is down; the Press fields are true only in the frame it
// goes down, and usePressUp in the frame it comes up.
void InputControl::ReadButtons() {
  zoomPress = TouchInput::GetButtonDown("Zoom");
  reloadPress = TouchInput::GetButtonDown("Reload");
  fireModePress = TouchInput::GetButtonDown("Fire Mode");
  jumpHold = TouchInput::GetButton("Jump");
  jumpPress = TouchInput::GetButtonDown("Jump");
  sprintHold = TouchInput::GetButton("Sprint");
  leanLeftHold = TouchInput::GetButton("Lean Left");
  leanRightHold = TouchInput::GetButton("Lean Right");
  useHold = TouchInput::GetButton("Use");
  usePress = TouchInput::GetButtonDown("Use");
  usePressUp = TouchInput::GetButtonUp("Use");
  grenadeHold = TouchInput::GetButton("Throw Grenade");
  meleePress = TouchInput::GetButtonDown("Melee Attack");
  flashlightPress = TouchInput::GetButtonDown("Toggle Flashlight");
  holsterPress = TouchInput::GetButtonDown("Holster Weapon");
  dropPress = TouchInput::GetButtonDown("Drop Weapon");
  bulletTimePress = TouchInput::GetButtonDown("Bullet Time");
  deadzonePress = TouchInput::GetButtonDown("Toggle Deadzone Aiming");
  helpPress = TouchInput::GetButtonDown("Help");
  menuPress = TouchInput::GetButtonDown("Main Menu");
  pausePress = TouchInput::GetButtonDown("Pause");
  selectNextPress = TouchInput::GetButtonDown("Select Next Weapon");
  selectPrevPress = TouchInput::GetButtonDown("Select Previous Weapon");
  selectGrenPress = TouchInput::GetButtonDown("Select Next Grenade");
  selectWeap1Press = TouchInput::GetButtonDown("Select Weapon 1");
  selectWeap2Press = TouchInput::GetButtonDown("Select Weapon 2");
  selectWeap3Press = TouchInput::GetButtonDown("Select Weapon 3");
  selectWeap4Press = TouchInput::GetButtonDown("Select Weapon 4");
  selectWeap5Press = TouchInput::GetButtonDown("Select Weapon 5");
  selectWeap6Press = TouchInput::GetButtonDown("Select Weapon 6");
  selectWeap7Press = TouchInput::GetButtonDown("Select Weapon 7");
  selectWeap8Press = TouchInput::GetButtonDown("Select Weapon 8");
  selectWeap9Press = TouchInput::GetButtonDown("Select Weapon 9");
  selectWeap0Press = TouchInput::GetButtonDown("Select Weapon 0");
  mouseWheel = TouchInput::GetAxis("Mouse Scroll Wheel");
}
