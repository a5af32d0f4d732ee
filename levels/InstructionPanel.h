#pragma once
// The mission briefing of a hunting level: open from the level's start, it shows the level's mission
// statement and the gold of a win, keeps the objective view on the level's target and, when the
// player taps its begin button (shown after a second), hands over to play and starts the level clock.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Label.h"

class Level;

class InstructionPanel : public engine::Component {
  ENGINE_COMPONENT(InstructionPanel)
 public:
  /// Seconds from the briefing's opening to its begin button.
  static constexpr float kBeginButtonDelay = 1.0f;
  /// Seconds from the briefing's opening to the crosshair going off.
  static constexpr float kCrossHairOffDelay = 1.0f;
  /// The last campaign level without thermal view.
  static constexpr int kLastLevelWithoutThermal = 4;

  engine::Ref<engine::Node> beginBtn;               ///< the begin button
  engine::Ref<engine::Label> missionInfo;           ///< the level's mission statement
  engine::Ref<engine::Label> reward;                ///< the gold of a win
  engine::Ref<engine::Node> objectiveCameraThings;  ///< objective-view objects shown during the briefing

  static void RegisterMethods(engine::MethodTable& m);

  /// Opens the briefing.
  void OnFirstFrame() override;

  void TurnOnBeginBtn();
  /// Hides the HUD's crosshair.
  void CrossHairOff();
  /// Closes the briefing and starts play (the begin button).
  void MissionPanelOff();

  /// The level the briefing is about: the level being played, by mode; nullptr without one.
  static Level* BriefedLevel();
};
