/*
 * Checks that a pushed stick feeds two named virtual axes, with the push limited to length one,
 * and that they fall back to zero on release or when its node is switched off.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/input/TouchJoystick.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Joystick : public EngineTest {};

TEST_F(Joystick, DrivesItsTwoAxesAtMostOneUnitFarAndLetsGoWhenSwitchedOff) {
  auto* stick = Make("JoyStick")->AddComponent<TouchJoystick>();
  struct Case {
    Vec2 push, read;
  };
  // The last push has length 5 and is scaled to (-0.6, 0.8), so its direction is kept; limiting
  // each axis alone would give (-1, 1).
  for (Case c : {Case{{0.3f, -0.4f}, {0.3f, -0.4f}}, Case{{2, 0}, {1, 0}}, Case{{-3, 4}, {-0.6f, 0.8f}}}) {
    stick->Push(c.push);
    Frames(1);
    EXPECT_NEAR(TouchInput::GetAxis("Joystick Look X"), c.read.x, 1e-6f);
    EXPECT_NEAR(TouchInput::GetAxis("Joystick Look Y"), c.read.y, 1e-6f);
  }
  stick->Release();
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxis("Joystick Look X"), 0.0f);

  stick->horizontalAxis = "Horizontal";
  stick->Push({0.5f, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.5f);
  stick->node().SetActive(false);
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f) << "a hidden stick does not stay pushed";
}

}  // namespace
