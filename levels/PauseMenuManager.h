#pragma once
// The pause menu of every gameplay scene. The HUD's pause button shows it; while it is open the game
// runs almost stopped and silent, and an interstitial may play a tenth of a second (of real time) after
// it opened. Its buttons resume play, leave for the menu scene (dropping the level's progress and
// gold, as nothing is saved) or reload the level. Once a leave or a retry has begun the menu takes no
// further button: a second tap, maybe on a button under the advert, would leave or reload again.
#include "engine/Component.h"
#include "engine/Routine.h"

class PauseMenuManager : public engine::Component {
  ENGINE_COMPONENT(PauseMenuManager)
 public:
  /// Time scale while the menu is open: the game all but stops.
  static constexpr float kPausedTimeScale = 0.001f;
  /// Real seconds from the menu's opening to its interstitial.
  static constexpr float kPauseAdDelay = 0.1f;
  /// Seconds (game time, at scale 1) from leaving to the load of the menu scene.
  static constexpr float kLoadDelay = 2.0f;

  static void RegisterMethods(engine::MethodTable& m);

  /// Slows and mutes the game, starts the pause advert when an interstitial is ready, sends "Game_Pause".
  void OnEnable() override;

  /// Hides the menu; play goes on at full speed, with sound when the record has it on.
  void Resume();
  /// Leaves for the menu scene: loading overlay, the level's enemy templates released, the exit event
  /// of the mode, the menu scene after kLoadDelay seconds.
  void Continue();
  /// Reloads the level's scene at once behind the loading overlay and sends "PauseRetry".
  void Retry();
  /// Loads the menu scene "UIScene" (called by name).
  void LoadLevel();

  /// True once a leave or a retry has begun.
  bool leaving() const { return leaving_; }

 private:
  /// Waits kPauseAdDelay of real time, then shows the interstitial.
  engine::Routine ShowPauseAd();
  /// Starts a leave or a retry: false when one has begun already. The pending advert is dropped.
  bool BeginLeaving();
  /// Full speed again, and the sound back when the record has it on.
  static void RestoreTimeAndSound();

  engine::RoutineHandle pauseAd_;
  bool leaving_ = false;
};
