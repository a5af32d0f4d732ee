/*
 * Checks two small components that hide parts of the level's interface. The sniper mission
 * switches off the joystick's parent and keeps switching off the run button, while the indicator
 * decides by the mode in the player record. Each test builds the nodes first, then adds the
 * component and runs a frame so that it can act.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/input/TouchJoystick.h"
#include "levels/IndicatorController.h"
#include "levels/SniperMission.h"

using engine::Node;

namespace {

class SmallLevelParts : public testing_support::LevelTest {};

}  // namespace

TEST_F(SmallLevelParts, TheSniperMissionHidesTheJoystickAndKeepsTheRunButtonHidden) {
  Node* controls = Make("TouchControls");
  Node* stickParent = Make("JoystickArea", controls);
  Make("Joystick", stickParent)->AddComponent<engine::TouchJoystick>();
  Node* run = Make(SniperMission::kRunButtonName, controls);
  // Has to come before the mission, which gets the joystick through the manager.
  Make("LevelsManager")->AddComponent<LevelsManager>();  // finds the scene's joystick
  Node* mission = Make("SniperMission");
  mission->AddComponent<SniperMission>();
  Frames(1);
  EXPECT_FALSE(stickParent->activeSelf());
  EXPECT_TRUE(controls->activeSelf()) << "only the joystick's own parent goes";
  EXPECT_FALSE(run->activeSelf());
  run->SetActive(true);  // whatever shows it again
  Frames(1);
  EXPECT_FALSE(run->activeSelf());
}

TEST_F(SmallLevelParts, TheIndicatorHidesItselfOnlyWhenTheRecordsModeIsOne) {
  struct Case {
    const char* what;
    bool holder;
    int mode;
    bool shown;
  } cases[] = {{"record in mode 1", true, 1, false}, {"record in mode 2", true, 2, true}, {"no record", false, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Creating a HUD also creates the record holder from its template; the second row reuses that
    // holder. The third row destroys it, so its mode of 1 is never written and the indicator stays
    // visible.
    if (c.holder && !PlayerDataController::Instance) MakeHud();
    if (!c.holder) {
      if (PlayerDataController* holder = PlayerDataController::Instance.Get()) host().DestroyNow(&holder->node());
    }
    if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->playerData.CurrentMode = c.mode;
    Node* indicator = Make("Indicator");
    indicator->AddComponent<IndicatorController>();
    Frames(1);
    EXPECT_EQ(indicator->activeSelf(), c.shown);
  }
}
