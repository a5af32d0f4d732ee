#pragma once
// The input values of the third-person mover. The touch controls never steer the player: the cover
// walker writes the move vector and the crouch request here, and the mover reads them each frame.
#include "engine/Component.h"
#include "engine/Math.h"

class ThirdPersonInputs : public engine::Component {
  ENGINE_COMPONENT(ThirdPersonInputs)
 public:
  engine::Vec2 move;               ///< walking direction on the ground plane (x to world x, y to world z)
  engine::Vec2 look;               ///< look input, degrees per second
  bool jump = false;               ///< jump request (cleared by the mover while in the air)
  bool sprint = false;             ///< run at sprint speed
  bool crouch = false;             ///< crouch request, taken and cleared by the mover
  bool analogMovement = false;     ///< scale the speed by the move vector's length
  bool cursorLocked = true;        ///< lock the pointer while the application has focus
  bool cursorInputForLook = true;  ///< the pointer feeds the look input

  /// Sets the move vector; the walker always runs, so this also sets `sprint`.
  void MoveInput(engine::Vec2 newMoveDirection);
  /// Sets the look input.
  void LookInput(engine::Vec2 newLookDirection);
  /// Sets the jump request.
  void JumpInput(bool newJumpState);
  /// Sets the crouch request.
  void CrouchInput(bool newCrouchState);
  /// Sets the sprint flag.
  void SprintInput(bool newSprintState);

  void OnFocusChanged(bool focused) override;
};
