#pragma once
// Game-wide state that passes from scene to scene: the mode and level being played, the level counts,
// the result and in-level flags of the running level, scene names, key prefixes, mode titles and the
// store page. Every subsystem reads and writes these statics in place. A scene may carry the
// component; it does nothing itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class Image;
class Label;
}  // namespace engine

class MConstants : public engine::Component {
  ENGINE_COMPONENT(MConstants)
 public:
  /// The game modes; the value is what the menus and the level set-up test.
  enum class GAME_MODES : int32_t {
    MODE1 = 0,             ///< campaign
    MODE3_Savanna = 1,
    MODE2_Yelling = 2,
    MODE4_FLYING = 3,
    MODE5_UNDERWATER = 4,
    SURVIVAL_MODE = 5,
    EXPERT_MODE = 6,
    DINO_MODE = 7,
  };

  // Mode and level.
  static GAME_MODES CurrentGameMode;        ///< mode being played
  static int32_t CurrentLevelNumber;        ///< 1-based level number within the current mode (3 at start)
  static int32_t MAX_LEVELS;                ///< campaign level count (60)
  static int32_t MAX_LEVELS_FlyingMode;     ///< flying level count (15)
  static int32_t MAX_LEVELS_UnderwaterMode; ///< underwater level count (15)
  static int32_t SurvivalMaxLevels;         ///< survival stage count (5)

  // Result and in-level flags.
  static bool isGameOver;                   ///< the level has ended; only the first win or fail passes
  static bool isPlayerWin;                  ///< result of the level, true = won
  static bool isGameStarted;                ///< level play has begun
  static bool StartTimer;                   ///< the level timer runs
  static bool isTimeOver;                   ///< the level timer ran out
  static bool isWaveEnd;                    ///< the current wave is cleared
  static bool isAIrStrike;                  ///< an air strike is under way (the win waits 3 s)
  static bool IslastBullet;                 ///< the last-bullet camera is running
  static engine::Ref<engine::Node> LastBulletTarget;  ///< target of the last-bullet camera
  static bool ThermalVision;                ///< thermal view is on
  static bool AutoMove;                     ///< the first-person player walks by itself
  static bool AutoRotate;                   ///< the first-person player turns to its target by itself
  static bool autoFireMode;                 ///< first-person auto-fire switch
  static bool bulletsFinished;              ///< all first-person ammunition is spent
  static bool BulletFired;                  ///< set by the first-person hit dispatch
  static engine::Vec3 BulletInfo;           ///< set by the first-person hit dispatch
  static engine::Ref<engine::Node> Tempweapon;  ///< set by the first-person weapon on its first frame
  static int32_t HealtInstLimit;            ///< survival health-drop counter
  static int32_t GunInstLimit;              ///< survival gun-drop counter
  static int32_t MinPickHealth;             ///< lower bound of a survival health pickup
  static int32_t MaxPickHealth;             ///< upper bound of a survival health pickup
  static bool HaveingtemporaryGun;          ///< read by the first-person weapon slots
  static bool TemporaryUnlockAllLevels;     ///< tested and cleared by the menus
  static std::string LevelFailReason;       ///< reason of a failed level
  static std::string MissionObjective;      ///< copied into a level's mission text
  static int32_t rewardGold;                ///< base gold of a won level (100)
  static int32_t TotalReward;               ///< gold of the last level end
  static int32_t tempLevelId;               ///< level chosen for a try by rewarded video (-1: none)

  // Keys, scene names and texts.
  static std::string KillCount;             ///< key prefix of the per-enemy-kind kill counters
  static std::string Env_1;                 ///< scene of hunting environment 1
  static std::string Env_1_Night;           ///< night variant of environment 1 (same scene)
  static std::string Env_2;                 ///< scene of hunting environment 2
  static std::string Env_2_Night;           ///< night variant of environment 2
  static std::string Env_3;                 ///< scene of hunting environment 3
  static std::string Env_3_Night;           ///< night variant of environment 3
  static std::string Env_UnderWater;        ///< underwater scene
  static std::string Env_Survival;          ///< survival scene
  static std::string RATE_US;               ///< the game's store page (host from SetStoreHost)
  static bool ISNATIVE_AD_LOADED;           ///< the ads kit reported a loaded MREC
  static std::string Mode1Name;             ///< title of MODE1
  static std::string Mode2Name;             ///< title of MODE2_Yelling
  static std::string Mode3Name;             ///< title of MODE3_Savanna
  static std::string FlyingModeName;        ///< title of MODE4_FLYING
  static std::string UnderwaterModeName;    ///< title of MODE5_UNDERWATER
  static std::string ExpertModeName;        ///< title of EXPERT_MODE

  // Kept for the layout; no step changes behaviour on them.
  static bool adViewed;                     ///< unused flag
  static bool isLowEndDevice;               ///< unused flag (the record holds the device class)
  static bool ComingFromLevels;             ///< unused flag
  static bool introduceThermal;             ///< unused flag
  static int32_t ShowRecommendedWeaponNo;   ///< unused number
  static int32_t EndRandom;                 ///< unused number (1500)
  static std::string BLOOD_EFFECT_NAME;     ///< "Impact_Flesh"
  static std::string GOREWARD;              ///< "GOREWARD"

  /// Store host used for RATE_US when none is set.
  static constexpr std::string_view kDefaultStoreHost = "https://play.google.com";
  /// Application id on the store page.
  static constexpr std::string_view kApplicationId = "com.quorvane.dravelin.fire.pallistrex";
  /// Sets the store's host ("https://host") and rebuilds RATE_US from it.
  static void SetStoreHost(std::string_view host);

  /// True when the device reports any network reachability; no request is made.
  static bool IsInternetConnection();
  /// Sets the quality level from the live record: 5 - 2 x (not high-end) - 2 x (not high quality);
  /// nothing without a player-data holder.
  static void SetQualitySetting();
  /// Fills `barImage` from `startValue` to `endValue` (fill amounts 0..1) over `lerpDuration` seconds
  /// of scaled time, writing the whole percent ("42%") to `percentText` each step; `fillBarAudio`, when
  /// set, plays meanwhile. The caller runs it on one of its components.
  static engine::Routine FillBar(engine::Ref<engine::Image> barImage, float lerpDuration, float startValue,
                                 float endValue, engine::Ref<engine::Label> percentText,
                                 engine::Ref<engine::AudioSource> fillBarAudio);

  /// Every static back to its initial value (tests; the game never re-initialises them).
  static void ResetToInitialValues();
};
