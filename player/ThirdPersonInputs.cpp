#include "player/ThirdPersonInputs.h"

#include "engine/input/Cursor.h"

void ThirdPersonInputs::MoveInput(engine::Vec2 newMoveDirection) {
  move = newMoveDirection;
  sprint = true;
}

void ThirdPersonInputs::LookInput(engine::Vec2 newLookDirection) { look = newLookDirection; }

void ThirdPersonInputs::JumpInput(bool newJumpState) { jump = newJumpState; }

void ThirdPersonInputs::CrouchInput(bool newCrouchState) { crouch = newCrouchState; }

void ThirdPersonInputs::SprintInput(bool newSprintState) { sprint = newSprintState; }

void ThirdPersonInputs::OnFocusChanged(bool /*focused*/) {
  engine::Cursor::SetLockState(cursorLocked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}
