/*
 * Checks what a level shows the player before and while play begins: the briefing panel, the
 * hunting level's kill count, the timed hints and the start overlay. Open writes the mode and
 * level to the MConstants globals, then builds the HUD, the levels manager and the panel in that
 * order and runs one frame, so a test looks at a briefing that is already open. From there the
 * tests let time pass with Frames and Seconds, or click and call handlers directly, and read back
 * which nodes are active. Tests that need no panel build their own HUD, manager or hint node
 * instead of calling Open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/InstructionPanel.h"
#include "levels/InstructionText.h"
#include "levels/LevelKillTarget.h"
#include "levels/ReadyToGO.h"
#include "LevelFixture.h"
#include "player/first_person/InputControl.h"

namespace {

using Mode = MConstants::GAME_MODES;

// Holds the HUD, manager and panel of the latest Open. Tests that call Open more than once read
// through these members, so a pointer copied before the second call would still refer to the
// earlier briefing.
class Briefing : public testing_support::LevelTest {
 protected:
  /// The HUD with the objects the briefing shows and hides, and a manager playing `level` of `mode`;
  /// every level says which list it is in.
  void Open(Mode mode, int level, const std::function<void(Level&)>& setUp = {}) {
    // Set before anything is built, so components that look at the mode or level while they start
    // see the values of this case.
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    hud = MakeHud([this](HudMenuManager& h) {
      auto shown = [&](const char* name) { return Make(name, &h.node()); };
      h.Croshair = shown("Crosshair");
      h.IndicatorCanvas = shown("IndicatorCanvas");
      h.pauseBtn = shown("PauseButton");
      // Hidden from the start, so a test that finds it shown knows that closing the panel turned
      // it on.
      h.pauseBtn->SetActive(false);
      h.thermalViewButton = shown("ThermalButton")->AddComponent<engine::Image>();
    });
    // Six levels per list cover the highest level number the tests open, which is 5.
    manager = MakeManager(6, 6, 6, [&](LevelsManager& m) {
      // The text carries the list and the one-based level number: index 3 of the expert list reads
      // "expert 4". A wrong list or an index that is off by one therefore shows up in the label.
      auto name = [](std::vector<engine::Ref<Level>>& list, const char* kind) {
        for (size_t i = 0; i < list.size(); ++i) list[i]->missionStatement = std::string(kind) + std::to_string(i + 1);
      };
      name(m.Levels, "level ");
      name(m.expertLevels, "expert ");
      name(m.flyingLevels, "flying ");
      for (auto* list : {&m.Levels, &m.expertLevels, &m.flyingLevels}) {
        for (auto& l : *list) {
          engine::Node* fishCam = Make("FishCamera", &l->node());
          fishCam->SetActive(false);
          l->objectiveCamForFishes = fishCam;
          // Runs after the statement and the fish camera are set, so a test can replace either.
          // The default is an empty std::function, which would throw if called, hence the check.
          if (setUp) setUp(*l);
        }
      }
    });
    engine::Node* root = Make("Briefing");
    // The node stays inactive while the panel is put together, so that switching it on below finds
    // the labels, the button and the view already set.
    root->SetActive(false);
    panel = root->AddComponent<InstructionPanel>();
    panel->missionInfo = Make("MissionInfo", root)->AddComponent<engine::Label>();
    panel->reward = Make("Reward", root)->AddComponent<engine::Label>();
    panel->beginBtn = Make("BeginButton", root);
    // The handler is bound by its name as a string, so renaming MissionPanelOff means changing
    // this literal too; the compiler won't point it out.
    panel->beginBtn->AddComponent<engine::Button>()->AddBinding(root, "MissionPanelOff");
    engine::Node* view = Make("ObjectiveView");
    view->SetActive(false);
    panel->objectiveCameraThings = view;
    root->SetActive(true);
    Frames(1);
  }
  // Dereferences the reference without a check, so it must be set.
  static bool Shown(const engine::Ref<engine::Node>& n) { return n->activeSelf(); }

  HudMenuManager* hud = nullptr;
  LevelsManager* manager = nullptr;
  InstructionPanel* panel = nullptr;
};

TEST_F(Briefing, ItShowsTheLevelsOwnStatementAndTheRewardAndOffersToBeginAfterASecond) {
  // Nothing in the game writes the game-wide objective: a level keeps the statement it was given.
  ASSERT_TRUE(MConstants::MissionObjective.empty());
  Open(Mode::MODE3_Savanna, 2);
  EXPECT_EQ(panel->missionInfo->text, "level 2");
  EXPECT_EQ(panel->reward->text, "100");
  EXPECT_FALSE(Shown(panel->beginBtn));
  EXPECT_TRUE(Shown(panel->objectiveCameraThings));
  EXPECT_FALSE(Shown(hud->IndicatorCanvas));
  EXPECT_TRUE(Shown(hud->Croshair));
  // The panel has been open for one frame already, so this stops a little past 0.9 s; the 0.15 s
  // further down takes it beyond one second.
  Seconds(0.9);
  EXPECT_FALSE(Shown(panel->beginBtn)) << "not within the first second";
  // A click on the hidden button has to be refused, otherwise play could begin before the wait is
  // over.
  EXPECT_EQ(panel->beginBtn->GetComponent<engine::Button>()->Click(), engine::ClickResult::Inactive);
  Seconds(0.15);
  EXPECT_TRUE(Shown(panel->beginBtn));
  EXPECT_FALSE(Shown(hud->Croshair)) << "the objective view has no crosshair";
  EXPECT_FALSE(MConstants::StartTimer);
}

TEST_F(Briefing, TheBriefedLevelIsTheLevelOfTheModesList) {
  // The level number is 4 in every case, so only the choice of list can change the text. The
  // dinosaur mode shares the expert list, while the flying mode has its own.
  const std::pair<Mode, const char*> cases[] = {{Mode::MODE1, "level 4"},
                                                {Mode::EXPERT_MODE, "expert 4"},
                                                {Mode::DINO_MODE, "expert 4"},
                                                {Mode::MODE4_FLYING, "flying 4"}};
  for (auto [mode, statement] : cases) {
    Open(mode, 4);
    EXPECT_EQ(panel->missionInfo->text, statement);
  }
}

TEST_F(Briefing, BeginningStartsTheClockAndHandsOverToPlay) {
  // Made before the briefing opens, so it is in the scene for the hand-over, after which both of
  // its camera toggles have to be on.
  engine::Node* input = Make("Input");
  auto* controls = input->AddComponent<InputControl>();
  Open(Mode::MODE2_Yelling, 3);
  // Past the one-second wait; any earlier and the click would come back as Inactive.
  Seconds(1.1);
  ASSERT_EQ(panel->beginBtn->GetComponent<engine::Button>()->Click(), engine::ClickResult::Clicked);
  EXPECT_TRUE(MConstants::StartTimer);
  EXPECT_TRUE(Shown(hud->Croshair));
  EXPECT_FALSE(Shown(panel->objectiveCameraThings));
  EXPECT_FALSE(panel->node().activeSelf());
  EXPECT_TRUE(Shown(hud->IndicatorCanvas));
  EXPECT_TRUE(controls->toggleCameraDown);
  EXPECT_TRUE(controls->toggleCameraHold);
  EXPECT_FALSE(Shown(hud->pauseBtn)) << "only the campaign mode shows its pause button here";
}

TEST_F(Briefing, OnlyTheCampaignModeSetsThePauseAndThermalButtons) {
  // The thermal button's state is given before and after closing, so a row can tell a button that
  // was set from one that was left alone.
  struct Case {
    Mode mode;
    int level;
    bool thermalBefore;
    bool thermalAfter;
    bool pause;
  };
  // Campaign level 3 turns the thermal button off and level 5 turns it on, each starting from the
  // opposite state. The other two rows start from on and from off and keep what they had, and
  // their pause button stays hidden.
  const Case cases[] = {
      {Mode::MODE1, 3, true, false, true},
      {Mode::MODE1, 5, false, true, true},
      {Mode::MODE3_Savanna, 3, true, true, false},
      {Mode::EXPERT_MODE, 5, false, false, false},
  };
  for (const Case& c : cases) {
    Open(c.mode, c.level);
    // Has to follow Open, which builds the button this line sets.
    hud->thermalViewButton->node().SetActive(c.thermalBefore);
    // Called directly rather than through the button, so no case has to wait a second for it to
    // appear.
    panel->MissionPanelOff();
    EXPECT_EQ(hud->thermalViewButton->node().activeSelf(), c.thermalAfter) << c.level;
    EXPECT_EQ(Shown(hud->pauseBtn), c.pause) << c.level;
  }
}

// The level's own fish camera replaces the panel's objective view, so one of the two is on and the
// other off while the briefing is open.
TEST_F(Briefing, AnUnderwaterLevelShowsItsFishCameraWhileTheBriefingIsOpen) {
  Open(Mode::MODE5_UNDERWATER, 2);
  engine::Ref<engine::Node> fishCam = manager->currentLevel->objectiveCamForFishes;
  EXPECT_TRUE(Shown(fishCam));
  EXPECT_FALSE(Shown(panel->objectiveCameraThings));
  panel->MissionPanelOff();
  EXPECT_FALSE(Shown(fishCam));
}

TEST_F(Briefing, AHuntingLevelBringsItsKillTargetToTheScenesHud) {
  // The HUD comes before the manager, because the kill target of the level being played writes its
  // count there.
  hud = MakeHud();
  hud->RegisteredEnemyToKill = 9;  // left from the scene
  MConstants::CurrentLevelNumber = 2;
  MakeManager(3, 0, 0, [](LevelsManager& m) {
    for (size_t i = 0; i < m.Levels.size(); ++i) {
      // The counts are 3, 4 and 5, so level 2 at index 1 gives 4. That differs from both
      // neighbours and from the 9 left in the HUD.
      m.Levels[i]->RegisterEnemyToKill = static_cast<int>(i) + 3;
      m.Levels[i]->node().AddComponent<LevelKillTarget>();
    }
  });
  EXPECT_EQ(hud->RegisteredEnemyToKill, 4) << "level 2's count";
}

TEST_F(Briefing, AHintShowsItsTextAtOnceOrItsPictureFromOneAndAHalfToFiveAndAHalfSeconds) {
  hud = MakeHud([this](HudMenuManager& h) {
    h.MissionStatmentText = Make("Statement", &h.node())->AddComponent<engine::Label>();
    h.missionInfoPanel = Make("MissionInfoPanel", &h.node());
    h.missionInfoPanel->SetActive(false);
    h.InstrutionImage = Make("HintImage", &h.node())->AddComponent<engine::Image>();
    h.InstrutionImage->node().SetActive(false);
  });
  Frames(1);
  engine::Node* textHint = Make("TextHint");
  textHint->SetActive(false);
  auto* text = textHint->AddComponent<InstructionText>();
  text->IsTexttype = true;
  text->MissionStatment = "Aim for the heart";
  textHint->SetActive(true);
  // No frame has run since the hint was enabled, so the text must be written during the enabling
  // itself.
  EXPECT_EQ(hud->MissionStatmentText->text, "Aim for the heart");
  EXPECT_TRUE(hud->missionInfoPanel->activeSelf());

  engine::Node* pictureHint = Make("PictureHint");
  pictureHint->SetActive(false);
  auto* picture = pictureHint->AddComponent<InstructionText>();
  picture->SpriteToDisplay = engine::Sprite::Make("Hint_Thermal", 64, 64);
  pictureHint->SetActive(true);
  engine::Node& image = hud->InstrutionImage->node();
  // The steps fall just either side of the two limits: 1.45 s and 1.55 s around the showing at 1.5
  // s, then 5.45 s and 5.55 s around the hiding at 5.5 s.
  Seconds(1.45);
  EXPECT_FALSE(image.activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(image.activeSelf());
  EXPECT_EQ(hud->InstrutionImage->sprite, picture->SpriteToDisplay);
  Seconds(3.9);
  EXPECT_TRUE(image.activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(image.activeSelf()) << "gone 5.5 s after the enabling";

  // Each enabling shows it again.
  pictureHint->SetActive(false);
  pictureHint->SetActive(true);
  // Past 1.5 s counted from the second enabling, so the delay has started afresh.
  Seconds(1.6);
  EXPECT_TRUE(image.activeSelf());
}

TEST_F(Briefing, TheStartOverlayClearsOnItsFirstFrame) {
  engine::Node* overlay = Make("StartOverlay");
  overlay->SetActive(false);
  auto* ready = overlay->AddComponent<ReadyToGO>();
  ready->blackImage = Make("Black", overlay);
  ready->MissionInfo = Make("MissionLine", overlay);
  for (const char* t : {"3", "2", "1"}) ready->TextArray.emplace_back(Make(t, overlay));
  overlay->SetActive(true);
  Frames(1);
  // The count is a static member, shared by all overlays rather than kept by this one.
  EXPECT_EQ(ReadyToGO::count, 5);
  EXPECT_FALSE(ready->blackImage->activeSelf());
  EXPECT_FALSE(ready->MissionInfo->activeSelf());
  for (auto& t : ready->TextArray) EXPECT_FALSE(t->activeSelf());
}

}  // namespace
