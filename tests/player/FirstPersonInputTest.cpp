// The first-person input: the hold-to-scope gesture, the move and look inputs and every named control.
#include <gtest/gtest.h>

#include "player/FirstPersonFixture.h"

using engine::TouchInput;
using first_person_test::FirstPersonRig;

namespace {

// Steers the input component through virtual buttons and axes, runs single frames and reads the
// resulting public fields. The rig is built first, because the slots exist only afterwards, and
// then slot 0 is taken in hand, the one slot built without a weapon component. Each test sets a
// control, lets at least one frame pass so that it is read, and checks the field. The game-wide
// walk flag and the player's restarting flag change what a frame reads, so tests set them before
// running it.
class FirstPersonInput : public FirstPersonRig {
 protected:
  void SetUp() override {
    // No weapon in hand, so a requested shot stays requested and can be read.
    Build();
    slots_->SelectWeapon(0);
    Frames(1);
  }
};

// The three holds lie on both sides of the two limits. 0.2 s reaches neither, 0.4 s passes 0.3 and
// shows the scope but is let go before 0.5, and 0.6 s passes both, so the scope request stays and
// a shot is asked for.
TEST_F(FirstPersonInput, AHoldOpensTheScopeAtPointThreeSecondsAndOnlyAReleaseAfterHalfASecondShoots) {
  struct Case {
    double hold;
    bool scope;
    bool shot;
  };
  for (const Case c : {Case{0.2, false, false}, Case{0.4, true, false}, Case{0.6, true, true}}) {
    SCOPED_TRACE(c.hold);
    // With empty hands no weapon uses up a shot request, so it is cleared here to keep a case that
    // shoots from colouring the next one.
    input_->fireHold = false;
    TouchInput::HoldButton("Fire", c.hold);
    Frames(1);
    EXPECT_TRUE(input_->firePress);
    EXPECT_TRUE(input_->iszoomstart);
    bool scopeSeen = false;
    // The loop ends with the frame that clears iszoomstart, so the checks below see the state
    // right at the release. zoomHold is sampled before each frame, which also catches a scope that
    // opens and is dropped again, as in the 0.4 s case.
    while (input_->iszoomstart) {
      scopeSeen = scopeSeen || input_->zoomHold;
      Frames(1);
    }
    EXPECT_EQ(scopeSeen, c.scope);
    EXPECT_EQ(input_->fireHold, c.shot);
    EXPECT_EQ(input_->zoomHold, c.shot) << "a release that does not shoot drops the scope request";
    EXPECT_EQ(input_->lastTime, 0);
    Seconds(0.2);
  }
}

TEST_F(FirstPersonInput, TheHudsCancelDropsTheScopeAtOnceAndTheReleaseDoesNotShoot) {
  // The hold lasts a full second, twice what a shot needs, so a missing shot at the end can come
  // only from the cancel.
  TouchInput::HoldButton("Fire", 1.0);
  Seconds(0.5);
  ASSERT_TRUE(input_->zoomHold);
  // No frame runs between the cancel and the next check, so the request must fall inside the call
  // itself.
  hud_->CancelShooting();
  EXPECT_FALSE(input_->zoomHold);
  // 0.5 s plus 0.6 s passes the end of the one-second hold, so the release has been seen.
  Seconds(0.6);
  EXPECT_FALSE(input_->fireHold);
  EXPECT_FALSE(input_->zoomHold);
  EXPECT_FALSE(input_->iszoomstart);
}

TEST_F(FirstPersonInput, WhileThePlayerRestartsNothingIsReadAndAReleaseWithoutASeenPressNeverShoots) {
  player_->restarting = true;
  // A request that already stands must be cleared by the restart too, not just new presses
  // ignored.
  input_->fireHold = true;
  TouchInput::SetButtonDown("Fire");
  TouchInput::SetButtonDown("Reload");
  Frames(1);
  EXPECT_FALSE(input_->fireHold);
  EXPECT_FALSE(input_->iszoomstart) << "the press falls while input is not read";
  EXPECT_FALSE(input_->reloadPress);
  // Longer than the half second a shot needs, so a release measured from the unseen press would
  // shoot.
  Seconds(1);
  player_->restarting = false;
  TouchInput::SetButtonUp("Reload");
  TouchInput::SetButtonUp("Fire");
  Frames(1);
  EXPECT_FALSE(input_->fireHold) << "no press was seen, so there is no hold to measure";
  EXPECT_FALSE(input_->zoomHold);
}

TEST_F(FirstPersonInput, TheAutomaticWalkMovesAtTheDeadZonedHalfIgnoresYawAndDiesAwayAfterwards) {
  MConstants::AutoMove = true;
  TouchInput::SetAxis("Mouse X", 1);
  TouchInput::SetAxis("Mouse Y", 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(input_->moveY, 0.375f);
  EXPECT_FLOAT_EQ(input_->moveX, 0);
  EXPECT_FLOAT_EQ(input_->lookX, 0);
  EXPECT_FLOAT_EQ(input_->lookY, 0) << "the pitch keeps the value it had before the walk";
  TouchInput::SetButtonDown("Forward");
  Frames(2);
  EXPECT_FLOAT_EQ(input_->moveY, 1) << "0.375 plus the forward button, clamped";
  TouchInput::SetButtonUp("Forward");
  MConstants::AutoMove = false;
  // The button and the walk end together, so whatever movement is left comes from the stored
  // vector. It must lie strictly between 0 and 0.375 here, which tells a fade from a sudden stop.
  Frames(1);
  EXPECT_GT(input_->moveY, 0);
  EXPECT_LT(input_->moveY, 0.375f);
  Frames(3);
  EXPECT_FLOAT_EQ(input_->moveY, 0) << "the stored vector falls under the dead zone within a few frames";
  EXPECT_FLOAT_EQ(input_->lookX, 1);
  EXPECT_FLOAT_EQ(input_->lookY, 0.5f);
}

TEST_F(FirstPersonInput, DirectionButtonsSwipesAndTheLookStickMakeMoveAndLook) {
  TouchInput::SetButtonDown("Left");
  TouchInput::SetButtonDown("Back");
  TouchInput::SetButtonDown("SwipRight");
  Frames(1);
  EXPECT_FLOAT_EQ(input_->moveX, -1);
  EXPECT_FLOAT_EQ(input_->moveY, -1);
  EXPECT_FLOAT_EQ(input_->lookX, 0.3f);
  // The first buttons are still held, so the opposite ones add to them: -1 + 1 for the move and
  // 0.3 - 0.3 for the look.
  TouchInput::SetButtonDown("Right");
  TouchInput::SetButtonDown("SwipLeft");
  Frames(1);
  EXPECT_FLOAT_EQ(input_->moveX, 0) << "both directions cancel";
  EXPECT_FLOAT_EQ(input_->lookX, 0);
  // Everything is released so that no swipe adds its 0.3 to the stick value measured next.
  for (const char* b : {"Left", "Right", "Back", "SwipLeft", "SwipRight"}) TouchInput::SetButtonUp(b);

  // The stick is squared and scaled by the smoothed frame time x 60, then dead-zoned.
  TouchInput::SetAxis("Joystick Look X", 1);
  Frames(3);
  // Taken after the frames, so that it uses the same smoothed frame time as the input did; a fixed
  // number would depend on the frame rate.
  const float accelerated = InputControl::AccelerateInput(1);
  EXPECT_NEAR(input_->lookInput.x, (accelerated - 0.2f) / 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(input_->lookX, input_->lookInput.x);
  // 0.3 squared is 0.09, below the 0.2 limit as long as the frame factor stays near 1.
  TouchInput::SetAxis("Joystick Look X", 0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(input_->lookInput.x, 0) << "0.09 is inside the dead zone";
}

TEST_F(FirstPersonInput, EveryNamedButtonReachesItsField) {
  struct Case {
    const char* name;
    // A pointer to member of the kit's base class, so that one loop can read a different field for
    // each row.
    bool engine::KitInput::*field;
    bool pressOnly;  // true for a press in one frame only; false for held
  };
  // Jump and Use have two rows each, because one button feeds both a held field and a press field.
  const Case cases[] = {
      {"Zoom", &engine::KitInput::zoomPress, true},
      {"Reload", &engine::KitInput::reloadPress, true},
      {"Fire Mode", &engine::KitInput::fireModePress, true},
      {"Jump", &engine::KitInput::jumpHold, false},
      {"Jump", &engine::KitInput::jumpPress, true},
      {"Sprint", &engine::KitInput::sprintHold, false},
      {"Lean Left", &engine::KitInput::leanLeftHold, false},
      {"Lean Right", &engine::KitInput::leanRightHold, false},
      {"Use", &engine::KitInput::useHold, false},
      {"Use", &engine::KitInput::usePress, true},
      {"Throw Grenade", &engine::KitInput::grenadeHold, false},
      {"Melee Attack", &engine::KitInput::meleePress, true},
      {"Toggle Flashlight", &engine::KitInput::flashlightPress, true},
      {"Holster Weapon", &engine::KitInput::holsterPress, true},
      {"Drop Weapon", &engine::KitInput::dropPress, true},
      {"Bullet Time", &engine::KitInput::bulletTimePress, true},
      {"Toggle Deadzone Aiming", &engine::KitInput::deadzonePress, true},
      {"Help", &engine::KitInput::helpPress, true},
      {"Main Menu", &engine::KitInput::menuPress, true},
      {"Pause", &engine::KitInput::pausePress, true},
      {"Select Next Weapon", &engine::KitInput::selectNextPress, true},
      {"Select Previous Weapon", &engine::KitInput::selectPrevPress, true},
      {"Select Next Grenade", &engine::KitInput::selectGrenPress, true},
      {"Select Weapon 1", &engine::KitInput::selectWeap1Press, true},
      {"Select Weapon 2", &engine::KitInput::selectWeap2Press, true},
      {"Select Weapon 3", &engine::KitInput::selectWeap3Press, true},
      {"Select Weapon 4", &engine::KitInput::selectWeap4Press, true},
      {"Select Weapon 5", &engine::KitInput::selectWeap5Press, true},
      {"Select Weapon 6", &engine::KitInput::selectWeap6Press, true},
      {"Select Weapon 7", &engine::KitInput::selectWeap7Press, true},
      {"Select Weapon 8", &engine::KitInput::selectWeap8Press, true},
      {"Select Weapon 9", &engine::KitInput::selectWeap9Press, true},
      {"Select Weapon 0", &engine::KitInput::selectWeap0Press, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchInput::SetButtonDown(c.name);
    Frames(1);
    EXPECT_TRUE(input_->*c.field);
    Frames(1);
    // The second frame with the button still down separates the two kinds: a held field stays
    // true, a press field has fallen back.
    EXPECT_EQ(input_->*c.field, !c.pressOnly);
    TouchInput::SetButtonUp(c.name);
    Frames(1);
    // Use also reports its release, and that flag is looked at in the very frame that sees the
    // button go up.
    if (c.field == &engine::KitInput::useHold) {
      EXPECT_TRUE(input_->usePressUp);
    }
    EXPECT_FALSE(input_->*c.field);
  }
  TouchInput::SetAxis("Mouse Scroll Wheel", -0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(input_->mouseWheel, -0.5f);
}

TEST_F(FirstPersonInput, TheDirectionalPadPressesOnlyWhenItLeavesTheCentre) {
  TouchInput::SetAxis("Xbox Dpad X", -1);
  Frames(1);
  EXPECT_TRUE(input_->xboxDpadLeftHold);
  EXPECT_TRUE(input_->xboxDpadLeftPress);
  Frames(1);
  EXPECT_TRUE(input_->xboxDpadLeftHold);
  EXPECT_FALSE(input_->xboxDpadLeftPress);
  // The axis jumps from -1 to 1 with no frame at 0 between them, and right must still count as a
  // fresh press. Presses therefore belong to a direction, not to the pad as a whole.
  TouchInput::SetAxis("Xbox Dpad X", 1);
  TouchInput::SetAxis("Xbox Dpad Y", -1);
  Frames(1);
  EXPECT_FALSE(input_->xboxDpadLeftHold);
  EXPECT_TRUE(input_->xboxDpadRightPress);
  EXPECT_TRUE(input_->xboxDpadDownPress);
  EXPECT_FALSE(input_->xboxDpadUpHold);
}

TEST_F(FirstPersonInput, DoNothingDropsOnlyTheScopeRequest) {
  input_->zoomHold = input_->fireHold = true;
  // Called by name with no frame in between, so an update cannot be what changed the two flags.
  input_->Invoke("DoNothing");
  EXPECT_FALSE(input_->zoomHold);
  EXPECT_TRUE(input_->fireHold);
}

}  // namespace
