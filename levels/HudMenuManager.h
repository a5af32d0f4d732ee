#pragma once
// The gameplay scene's head-up display and level-state keeper: it resets the in-level flags when the
// scene loads, starts play a second after the first frame, counts the kills still needed to win, ends
// the level exactly once (a win, or an end whose result the caller has set) and opens the level-end
// screens after a delay, runs thermal view with its draining energy bar and the two-second
// notification line, pauses and resumes the first-person player, and holds the HUD objects that the
// rest of the level shows or hides.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class FirstPersonPlayer;
class SmoothMouseLook;

class HudMenuManager : public engine::Component {
  ENGINE_COMPONENT(HudMenuManager)
 public:
  /// First of the level's creation steps: the level manager and the player placer read what it sets.
  static constexpr int ExecutionOrder = -30;
  /// Seconds from the first frame to the start of play.
  static constexpr float kStartDelay = 1.0f;
  /// Seconds from the end of a level to its end screens.
  static constexpr float kEndDelay = 1.0f;
  /// Seconds from a win to its end screens while an air strike is under way.
  static constexpr float kAirStrikeEndDelay = 3.0f;
  /// Seconds a notification stays on screen.
  static constexpr float kNotificationSeconds = 2.0f;
  /// Look sensitivity without a player record.
  static constexpr float kDefaultSensitivity = 4.0f;
  /// The energy bar's fill at or below which thermal view switches itself off.
  static constexpr float kThermalEmptyFill = 0.1f;
  /// Frames of game time a second that `thermalDecreaseRatio` is given for.
  static constexpr double kThermalFramesPerSecond = 60;

  /// The scene's HUD; set when it is created, absent once its scene is gone.
  static inline engine::Ref<HudMenuManager> instance;
  /// Look sensitivity from the player record (4 without one).
  static inline float sensitivity = kDefaultSensitivity;

  engine::Ref<engine::Node> gameOverMenu;      ///< level-end menu
  engine::Ref<engine::Node> rewardMenu;        ///< win reward panel, shown instead of gameOverMenu on a win
  engine::Ref<engine::Node> pauseGame;         ///< pause panel
  engine::Ref<engine::Node> pauseBtn;          ///< pause button
  engine::Ref<FirstPersonPlayer> player;       ///< the first-person player (looked up when empty)
  engine::Ref<engine::Node> organsCamera;      ///< organ-view camera shown during thermal view
  engine::Ref<engine::Node> loading;           ///< loading overlay of the level-end and pause menus
  engine::Ref<engine::Node> tempLoading;       ///< loading overlay shown at creation
  engine::Ref<engine::Node> reviveMenu;        ///< revive panel
  engine::Ref<engine::Node> howToPlayScreen;   ///< camera instruction screen
  engine::Ref<engine::Node> missionInfoPanel;  ///< briefing panel
  engine::Ref<engine::Node> bloodSplatterImg;  ///< blood overlay of an animal attack
  std::string ReasonToFailTime;                ///< fail reason of a time-out
  std::string ReasonToOutOfAmmo;               ///< fail reason of spent ammunition
  engine::AudioClipRef underwaterSound;        ///< music of the underwater scene
  engine::AudioClipRef fastBgMusic;            ///< music of an animal attack
  engine::Ref<engine::Label> killCountText;    ///< survival kill counter
  engine::Ref<engine::Node> fishBloodFx;       ///< underwater blood effect
  bool Rewardcolected = false;                 ///< read by the level-end menu's pay-out
  engine::Ref<engine::Node> okButton;          ///< button shown by PausePlayer
  engine::Ref<::SmoothMouseLook> SmoothMouseLook;  ///< first-person look, given the sensitivity on resume
  int32_t RegisteredEnemyToKill = 0;           ///< kills still needed to win
  engine::Ref<engine::Node> Radar;             ///< radar
  engine::Ref<engine::Label> textWave;         ///< wave alert line
  engine::Ref<engine::Label> outOfAmmoText;    ///< text of the out-of-ammunition dialog
  engine::Ref<engine::Label> NotificationText;   ///< the two-second notification line
  engine::Ref<engine::Label> MissionStatmentText;  ///< mission statement of the briefing
  engine::Ref<engine::Label> ReasonToFailText;   ///< fail reason on the level-end menu
  engine::Ref<engine::Node> outOfAmmoDialouge;   ///< out-of-ammunition dialog
  engine::Ref<engine::Node> noVideoPopup;        ///< shown when a rewarded video is not ready
  engine::Ref<engine::Image> thermalViewButton;  ///< thermal view button
  engine::Ref<engine::Image> thermalSlideImage;  ///< thermal energy bar; its fill (0..1) is the energy
  float thermalDecreaseRatio = 0.002f;           ///< energy lost per 1/60 s of game time while thermal view is on
  std::vector<engine::Ref<engine::Node>> meshesToDisable;  ///< hidden while the objective camera runs
  bool zoomedIn = false;                         ///< the first-person scope view is open
  std::vector<engine::Ref<engine::Node>> UI;     ///< HUD groups; element 1 is the scope overlay
  engine::Ref<engine::Node> HeadShortObj;        ///< head-shot marker
  int32_t HeadShortCount = 0;                    ///< head-shot markers shown in this level
  engine::Ref<engine::Image> InstrutionImage;    ///< briefing picture
  engine::Ref<engine::TweenAnimation> ThrowGrenadeButton;  ///< grenade button the jeep animates
  engine::Ref<engine::Camera> FpsCamera;         ///< first-person camera
  engine::Ref<engine::Node> LastBulletTemplate;  ///< last-bullet camera the weapons create
  engine::Ref<engine::Node> Croshair;            ///< crosshair
  engine::Ref<engine::Node> redAlert;            ///< red overlay of an animal attack
  engine::Ref<engine::Node> greyAlert;           ///< grey overlay of an escape
  std::string Sucide_Bomber_Detected;            ///< notification of a bomber that sees the player
  std::string Wavetext;                          ///< notification of the bomber trigger
  std::string HostageRescue_text;                ///< notification of HostageText
  engine::Ref<engine::Image> organAlertImage;    ///< organ-shot banner
  engine::SpriteRef headShotImage;               ///< banner picture of a head shot
  engine::SpriteRef heartShotImage;              ///< banner picture of a heart shot
  engine::SpriteRef lungShotImage;               ///< banner picture of a lung shot
  int32_t killCount = 0;                         ///< survival kills of this run
  engine::Ref<engine::Label> TotalKill;          ///< survival level-end read-out
  engine::Ref<engine::Label> BestKill;           ///< survival level-end read-out
  engine::Ref<engine::Node> zoomBtn;             ///< zoom button
  engine::Ref<engine::Node> fireBtn;             ///< fire button
  engine::Ref<engine::Node> changeGunBtn;        ///< change-gun button
  engine::Ref<engine::Node> bullets;             ///< ammunition read-out
  engine::Ref<engine::Node> fireTut;             ///< fire tutorial
  engine::Ref<engine::Node> TapToView;           ///< level-1 tap hint
  engine::Ref<engine::Node> TapTutorial;         ///< level-1 tap tutorial
  engine::Ref<engine::Node> IndicatorCanvas;     ///< off-screen indicator canvas
  int32_t headShotCount = 0;                     ///< head-shot kills of this level
  int32_t heartShotCount = 0;                    ///< heart-shot kills of this level
  int32_t lungShotCount = 0;                     ///< lung-shot kills of this level
  engine::Ref<engine::Node> playerDataTemplate;  ///< player-data holder created when none exists

  static void RegisterMethods(engine::MethodTable& m);

  /// Resets the level-start flags, makes sure a player-data holder exists, takes the sensitivity.
  void OnCreate() override;
  /// Level-start events and the banner; play starts kStartDelay seconds later.
  void OnFirstFrame() override;
  /// Drains the thermal energy bar.
  void OnFrame() override;

  /// One kill: the kill target goes down; at zero the level is won (survival moves to its next stage).
  void EnemyKilled();
  /// The level is won; nothing once the level has ended.
  void GameComplete();
  /// The level ends with the result the caller has set; nothing once the level has ended.
  void GameOver();
  /// Opens the level-end screens (called by name after the end).
  void GameFail();
  /// Shows an interstitial when one is ready, from level 3 on.
  void ShowAd();
  void GameOverByRewardMenu();
  void GameOverByNoRevive();
  void CloseWatchVideoToAddBullets();
  /// Play goes on after a bought revive.
  void Revive();
  /// Closes the scope state: thermal view goes off when it is on.
  void zoomOut();
  /// Toggles thermal view.
  void ActivateThermalView();
  /// Clears the notification line after kNotificationSeconds (start it by name after writing the line).
  engine::Routine ShowNotification();
  /// Places the head-shot marker at `pos`, facing the main camera.
  void ShowHeadShort(engine::Node* pos);
  /// Shows or hides the fire button.
  void EnableAllUi(bool enable);
  void PlayFastBgMusic();
  void CheckTutorials();
  void PauseGame();
  void ResumeGame();
  void PausePlayer();
  void TimeScaleToOne();
  /// Play begins: time scale 1.
  void StartGame();
  void hideCameraInstruction();
  void EnableRadar();
  /// Drops the held first-person shot.
  void CancelShooting();
  void HideFireTutorial();
  void SwapToShotGun();
  void HostageText();
  void ShowZoomSliderTutorial();
  engine::Routine StartLevel1Tutorial();
  // Bound in scenes; they do nothing.
  void ShowSniper() {}
  void SniperZoom() {}
  void LapCompleteRemove() {}
  void WatchVideoToAddBullets() {}
  void ShowFireTutorial() {}
  void IntroduceThermalView(engine::Node* /*animal*/) {}
  /// The scene-bound form (animation events and buttons pass no animal).
  void IntroduceThermalView() {}
  void ThermalTutorialFire() {}

 private:
  FirstPersonPlayer* FindPlayer();
  void SetPlayerPaused(bool paused);
  void ClearNotification();

  bool startThermalTime = false;
  float thermalStartFill_ = 1;  // the bar's fill when the drain started
  double thermalFrames_ = 0;    // frames' worth of game time drained since then
  engine::Ref<engine::AudioSource> _audioSource;
  bool skipTutorial = false;
  bool once = false;
  bool once2 = false;
};
