/*
 * Defines the game's shared statics from one table of names and initial values, and adds helpers
 * for the store page address, the network state, the quality level and an animated bar. The table
 * is expanded twice, into definitions and into assignments, so a reset cannot drift from the
 * start-up values. The quality helper takes its two flags from the live player record, while the
 * bar routine works only on what it is passed.
 */
#include "core/MConstants.h"

#include "core/PlayerDataController.h"
#include <algorithm>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

// The host must come without a trailing slash, since the path added here begins with one.
std::string StorePage(std::string_view host) {
  return std::string(host) + "/store/apps/details?id=" + std::string(MConstants::kApplicationId);
}

}  // namespace

// Each static's initial value, once: the definitions below and ResetToInitialValues both use it.
#define MCONSTANTS_INITIAL_VALUES(X)                          \
  X(CurrentGameMode, GAME_MODES::MODE1)                       \
  X(CurrentLevelNumber, 3)                                    \
  X(MAX_LEVELS, 60)                                           \
  X(MAX_LEVELS_FlyingMode, 15)                                \
  X(MAX_LEVELS_UnderwaterMode, 15)                            \
  X(SurvivalMaxLevels, 5)                                     \
  X(isGameOver, false)                                        \
  X(isPlayerWin, false)                                       \
  X(isGameStarted, false)                                     \
  X(StartTimer, false)                                        \
  X(isTimeOver, false)                                        \
  X(isWaveEnd, false)                                         \
  X(isAIrStrike, false)                                       \
  X(IslastBullet, false)                                      \
  X(LastBulletTarget, nullptr)                                \
  X(ThermalVision, false)                                     \
  X(AutoMove, false)                                          \
  X(AutoRotate, false)                                        \
  X(autoFireMode, false)                                      \
  X(bulletsFinished, false)                                   \
  X(BulletFired, false)                                       \
  X(BulletInfo, engine::Vec3{})                               \
  X(Tempweapon, nullptr)                                      \
  X(HealtInstLimit, 0)                                        \
  X(GunInstLimit, 0)                                          \
  X(MinPickHealth, 10)                                        \
  X(MaxPickHealth, 15)                                        \
  X(HaveingtemporaryGun, false)                               \
  X(TemporaryUnlockAllLevels, false)                          \
  X(LevelFailReason, "")                                      \
  X(MissionObjective, "")                                     \
  X(rewardGold, 100)                                          \
  X(TotalReward, 0)                                           \
  X(tempLevelId, -1)                                          \
  X(KillCount, "KillCount")                                   \
  X(Env_1, "HuntingEnv_Green")                                \
  X(Env_1_Night, "HuntingEnv_Green")                          \
  X(Env_2, "DeadLand")                                        \
  X(Env_2_Night, "DeadLandNight")                             \
  X(Env_3, "Island")                                          \
  X(Env_3_Night, "IslandNight")                               \
  X(Env_UnderWater, "UnderWater")                             \
  X(Env_Survival, "Survival")                                 \
  X(RATE_US, StorePage(kDefaultStoreHost))                    \
  X(ISNATIVE_AD_LOADED, false)                                \
  X(Mode1Name, "CAMPAIGN MODE")                               \
  X(Mode2Name, "YELLING DESERT")                              \
  X(Mode3Name, "SAVANNA FOREST")                              \
  X(FlyingModeName, "FLYING MODE")                            \
  X(UnderwaterModeName, "UNDER WATER MODE")                   \
  X(ExpertModeName, "EXPERT MODE")                            \
  X(adViewed, false)                                          \
  X(isLowEndDevice, false)                                    \
  X(ComingFromLevels, false)                                  \
  X(introduceThermal, false)                                  \
  X(ShowRecommendedWeaponNo, 0)                               \
  X(EndRandom, 1500)                                          \
  X(BLOOD_EFFECT_NAME, "Impact_Flesh")                        \
  X(GOREWARD, "GOREWARD")

// The type comes from the declaration in the class, so an entry needs only a name and a value that
// converts to it. A value with a comma outside parentheses would be split into extra macro
// arguments.
#define MCONSTANTS_DEFINE(name, value) decltype(MConstants::name) MConstants::name = value;
// Run-time initialisation follows the table's order here, so an entry that reads another must
// stand below it. Statics of other source files have no fixed order against these.
MCONSTANTS_INITIAL_VALUES(MCONSTANTS_DEFINE)
#undef MCONSTANTS_DEFINE

void MConstants::ResetToInitialValues() {
#define MCONSTANTS_RESET(name, value) name = value;
  // `RATE_US` goes back to the default host here, so a host given to SetStoreHost has to be set
  // again after a reset.
  MCONSTANTS_INITIAL_VALUES(MCONSTANTS_RESET)
#undef MCONSTANTS_RESET
}

void MConstants::SetStoreHost(std::string_view host) {
  while (!host.empty() && host.back() == '/') host.remove_suffix(1);
  // Trailing slashes are gone by now: "host//" gives "host/store/apps/...". A host made only of
  // slashes ends up empty and leaves a bare path.
  RATE_US = StorePage(host);
}

// Tests the reachability in the device profile and sends no request itself, so true does not prove
// that a server answers.
bool MConstants::IsInternetConnection() {
  return engine::Device::Profile().reachability != engine::NetworkReachability::NotReachable;
}

void MConstants::SetQualitySetting() {
  // Without a controller there is no record to read, and the quality level stays as it was.
  if (!PlayerDataController::Instance) return;
  const PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  // Each flag that is not set takes two levels off the top value of 5: both set gives 5, either
  // one alone gives 3 and neither gives 1.
  const int level = 5 - 2 * (record.isHighEndDevice ? 0 : 1) - 2 * (record.isHighQuality ? 0 : 1);
  // Applied without forcing the expensive changes at once.
  engine::QualitySettings::SetQualityLevel(level, false);
}

// Advances once per frame until the elapsed scaled time reaches `lerpDuration`, so a time scale of
// 0 holds the bar still. The image is used without a test even for a zero duration, and the label
// whenever the loop runs, so both must be set and must outlive the fill. Only the audio source may
// be left empty.
engine::Routine MConstants::FillBar(engine::Ref<engine::Image> barImage, float lerpDuration, float startValue,
                                    float endValue, engine::Ref<engine::Label> percentText,
                                    engine::Ref<engine::AudioSource> fillBarAudio) {
  float elapsed = 0;
  if (fillBarAudio) fillBarAudio->Play();
  // The duration is tested before the frame's time is added, so a zero duration writes no label.
  while (lerpDuration > elapsed) {
    elapsed += engine::Time::deltaTime();
    // From 0.2 to 0.8 over 2 s, an elapsed 0.5 s is a fraction of 0.25 and gives 0.35. The last
    // frame can overshoot: 2.1 s is held at 1 and gives 0.8.
    const float value = startValue + (endValue - startValue) * std::clamp(elapsed / lerpDuration, 0.0f, 1.0f);
    barImage->SetFillAmount(value);
    // The cast cuts off the fraction, so 0.999 shows as 99%.
    percentText->text = std::to_string(static_cast<int>(value * 100)) + "%";
    co_await engine::NextFrame();
  }
  if (fillBarAudio) fillBarAudio->Stop();
  // Sets the exact end value, and is the only fill made when the duration is zero or negative.
  barImage->SetFillAmount(endValue);
}
