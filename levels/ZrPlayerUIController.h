#pragma once
// The player side of the wave levels (campaign and dinosaur levels): the player's health, the level
// and wave lines, the four power-up buttons whose charges live in the player record and are refilled
// two at a time by rewarded videos, pooled impact effects, the touch controls and gameplay camera the
// cut-away sequences hide, the first level's hints, and the references to the player rig (walker,
// weapons, crosshair, camera) that the waves, weapons and enemies reach through it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Camera.h"

namespace engine {
class Image;
class Label;
class UiCanvas;
struct Contact;
struct RayHit;
}  // namespace engine
class CameraController;
class FollowWayPoints;
class WeaponController;
class ZRCrossHairController;
class ZRDropArrow;
class ZRWave;
struct WaveDetails;
struct PlayerDataSerializeable;

/// One row of the wave panel.
struct WaveUIDetails {
  engine::Ref<engine::Node> parentObject;       ///< the row
  engine::Ref<engine::Image> animalImage;       ///< icon of the enemy kind
  engine::Ref<engine::Label> animalcountDetail;  ///< count of the kind
};

class ZrPlayerUIController : public engine::Component {
  ENGINE_COMPONENT(ZrPlayerUIController)
 public:
  /// Charges a successful rewarded video adds to a power-up.
  static constexpr int32_t kVideoCharges = 2;
  /// Gold of a golden-target hit.
  static constexpr int32_t kGoldenTargetGold = 50;
  /// Music volume while an air or arrow strike runs (0..1).
  static constexpr float kStrikeMusicVolume = 0.1f;
  /// Layer of the player's body: enemy fire that meets its flesh hurts the player.
  static constexpr int kPlayerLayer = 11;

  /// The scene's player side; set when it is created (the last one created wins).
  static inline engine::Ref<ZrPlayerUIController> instance;

  engine::Ref<ZRCrossHairController> zRCrossHairController;  ///< crosshair of the wave levels
  engine::Ref<CameraController> cameraController;            ///< follow camera
  engine::Ref<FollowWayPoints> followWayPoints;              ///< the player's walker (current wave, mover, aim IK)
  engine::Ref<engine::Node> playerTagetBoneTransform;        ///< the point of the player enemies aim at
  engine::Ref<WeaponController> weaponController;            ///< the player's weapons
  engine::Ref<engine::Node> inputControls;                   ///< touch controls
  engine::Ref<engine::Node> gamePlayControls;                ///< gameplay buttons
  engine::Ref<engine::UiCanvas> indicatorCanvas;             ///< off-screen indicator canvas
  engine::Ref<engine::Node> waveDetails;                     ///< wave panel
  engine::Ref<engine::Node> arrowWaitObject;                 ///< arrow-strike wait overlay (a count-down)
  engine::Ref<engine::Node> tapToZoom;                       ///< first-level hint
  engine::Ref<engine::Node> swipeToAim;                      ///< first-level hint
  engine::Ref<engine::Node> releaseToShoot;                  ///< first-level hint
  engine::Ref<engine::Node> holdToShoot;                     ///< first-level hint
  std::vector<::WaveUIDetails> WaveUIDetails;                ///< rows of the wave panel
  engine::Ref<engine::Label> levelDetailTxt;                 ///< level line, "Level " + number
  engine::Ref<engine::Label> healthText;                     ///< health number
  engine::Ref<engine::Node> HealthBar;                       ///< health bar root
  int32_t totalWaves = 0;                                    ///< waves of the level (each adds 1)
  int32_t currentWaves = 0;                                  ///< waves begun so far
  engine::Ref<engine::Camera> playerCamera;                  ///< gameplay camera
  engine::Ref<engine::Node> upTransform;                     ///< rig point (scene value)
  engine::Ref<engine::Node> aimTransForm;                    ///< rig point (scene value)
  engine::Ref<engine::Node> gunParentTransform;              ///< rig point (scene value)
  engine::Ref<ZRDropArrow> arrowAttackManager;               ///< arrow strike
  engine::Ref<engine::AudioSource> bgAudioSource;            ///< music
  engine::Ref<engine::Node> adBtn;                           ///< video badge of the machine-gun button
  engine::Ref<engine::Node> adBtnArrow;                      ///< video badge of the arrow button
  engine::Ref<engine::Node> adBtnAirStrike;                  ///< video badge of the air-strike button
  engine::Ref<engine::Node> adBtnRpg;                        ///< video badge of the rocket button
  engine::Ref<engine::Label> machineGuncountDT;              ///< machine-gun charges
  engine::Ref<engine::Label> arrowcountDT;                   ///< arrow charges
  engine::Ref<engine::Label> airStrikecountDT;               ///< air-strike charges
  engine::Ref<engine::Label> rpgcountDT;                     ///< rocket charges
  engine::Ref<engine::Node> extraBtnsToHide;                 ///< extra buttons hidden in campaign level 1 and while zoomed
  engine::Ref<engine::Node> machineGunBtn;                   ///< power-up button
  engine::Ref<engine::Node> arrowsBtn;                       ///< power-up button
  engine::Ref<engine::Node> AirStrikeBtn;                    ///< power-up button
  engine::Ref<engine::Node> RpgBtn;                          ///< power-up button
  engine::Ref<engine::Node> shotGunBtn;                      ///< weapon button
  engine::Ref<engine::Node> gunBtn;                          ///< back-to-gun button
  engine::Ref<engine::Node> machineGunInfo;                  ///< scene value
  engine::Ref<engine::Node> goldAnim;                        ///< gold animation of a golden-target hit
  engine::Ref<engine::Label> distanceDetails;                ///< distance read-out the weapon writes
  engine::Ref<engine::Node> missionMianObject;               ///< mission line root
  engine::Ref<engine::Label> missionInfoText;                ///< mission line
  engine::Ref<engine::Node> adsManagerTemplate;              ///< ads facade made when none exists
  engine::Ref<engine::Node> fadeAnimation;                   ///< hit flash, shown on damage
  float maxHealth = 100;                                     ///< full health
  float currentHealth = 0;                                   ///< health; full once the first frame ends
  std::vector<engine::AudioClipRef> playerHitAudios;         ///< one picked at random per damage
  engine::Ref<engine::AudioSource> playerHitAudioSource;     ///< plays the hit sounds
  engine::Ref<engine::Image> healthBar;                      ///< health bar fill (current / max)
  engine::Ref<engine::Node> airStrike;                       ///< the air-strike rig (plane and camera)

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `instance`; creates an ads facade when none exists.
  void OnCreate() override;
  /// Starts the level-start sequence, which runs at the end of the first frame.
  void OnFirstFrame() override;

  /// Lowers health by `damage` (0..maxHealth); at 0 the level is lost (once).
  void TakeDamage(float damage);
  /// An enemy shot (or the player's own with damage 0) met `hit`: the impact effect from the pool's
  /// free copies, stuck to the hit object; the player's flesh also takes `damage`.
  void SpawnParticle(const engine::RayHit& hit, float damage);
  /// An arrow met something: the impact effect at the contact (a new copy when none is free).
  void SpawnParticle(const engine::Contact& collision);
  /// Touch controls, gameplay buttons and the indicator canvas on or off; the wave panel goes.
  void ShowHideControls(bool show);
  /// Gameplay camera on or off; on, the music returns to its level volume.
  void ShowHideMainCamera(bool show);
  /// Extra buttons and first-level hints for a zoom (`show` = zoomed out).
  void ShowHideZoomControls(bool show);
  /// Shows only the release hint.
  void ShowReleaseToShoot();
  /// Kept for scene bindings; it does nothing.
  void ShowHoldToShoot() {}
  /// The last-bullet camera starts: health bar hidden, crosshair target cleared.
  void OnLastBullet();
  /// Disables the indicator canvas.
  void HideIndicator();
  /// Hides every row of the wave panel.
  void SetWaveDetail(const std::map<std::string, WaveDetails>& details);
  /// A wave begins: wave number, level line, wave event.
  void OnNextWave();
  /// Writes the level line.
  void RefreshDetails();
  /// Button states and charge counts from the record and the current weapon.
  void RefreshData();
  /// Mission line on or off with its text.
  void ShowHideMissionInfo(bool show, std::string_view text);
  /// Machine-gun button: spends a charge (once per level) or offers a video.
  void OnMachineGunClick();
  /// Rocket button: as the machine gun.
  void OnRpgClick();
  /// Air-strike button.
  void OnAirStrike();
  /// Arrow-strike button.
  void AttackByArrow();
  /// Shotgun button.
  void OnShotGun();
  /// Primary-gun button.
  void OnSniperGun();
  /// Sends "TryArrowAttack".
  void OnBlockTry();
  /// The air strike's camera has ended: controls and camera back, rig hidden.
  void ResetAfterAirStrike();
  /// A golden target was hit: gold animation, mission progress, +50 gold (saved with the next save).
  void OnGoldenRabbitHit();
  /// The bought revive: full health.
  void OnplayerRevive();
  /// Video outcomes of the power-up buttons.
  void OnAdSuccess(bool success);
  void OnAdSuccessRPG(bool success);
  void OnAdSuccessAirStrike(bool success);
  void OnAdSuccessArrow(bool success);

  /// The machine gun / rocket was paid for in this level.
  bool machineGunPaid() const { return machinWeaponEquiped; }
  bool rpgPaid() const { return rpgWeaponEquiped; }
  /// The wave the player walks to or holds (through the walker); nullptr before the first wave.
  ZRWave* CurrentWave() const;

 private:
  /// The machine gun and the rocket share one click: which weapon, its charges, its paid flag.
  struct PaidPowerUp {
    int32_t& charges;
    bool& paid;
    int index;
    const char* event;
    void (ZrPlayerUIController::*onVideo)(bool);
  };
  engine::Routine LevelStart();
  void ClickPaidPowerUp(PaidPowerUp powerUp);
  void RefillByVideo(int32_t& charges);
  bool OfferVideo(void (ZrPlayerUIController::*onVideo)(bool));
  /// The record when it holds charges of that kind; otherwise the video offer (or its popup) and nullptr.
  PlayerDataSerializeable* RecordWithCharges(int32_t PlayerDataSerializeable::*charges,
                                            void (ZrPlayerUIController::*onVideo)(bool));
  void SendEvent(std::string_view name) const;
  void SetMusicVolume(float volume);
  bool IsFirstCampaignLevel() const;
  int CurrentWeaponIndex() const;
  void ShowMachineGunInfoIfCurrent();

  float defultBgValume = 0;
  bool rpgWeaponEquiped = false;
  bool machinWeaponEquiped = false;
  bool levelNumberTaken = false;  // the post-campaign level number was taken for this level
  int shownLevelNumber = 0;
};
