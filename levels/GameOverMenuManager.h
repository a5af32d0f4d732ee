#pragma once
// The level-end menu of every gameplay scene, inactive during play. When the HUD shows it, it works
// out the level's gold, pays a loss at once, advances the mode's progress after a won level,
// saves the record and, for a win, shows the reward gauge or one of the bottle boards, which pay the
// win and leave through OnClaim. It also offers leaving for the menu scene, a retry, a revive and a
// level skip bought with a rewarded video, and every fifth campaign level a rate prompt.
#include <cstdint>
#include <vector>

#include "core/MConstants.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class Image;
class Label;
}  // namespace engine
class NumberAnimatorScript;
struct PlayerDataSerializeable;
class ZrGoRewardHandler;

class GameOverMenuManager : public engine::Component {
  ENGINE_COMPONENT(GameOverMenuManager)
 public:
  /// Seconds from leaving by a button to the load of the menu scene.
  static constexpr float kLoadDelay = 2.0f;
  /// Gold per survival kill paid on a survival level's end.
  static constexpr int32_t kSurvivalGoldPerKill = 20;
  /// Gold added to the shown total when the HUD's reward flag is set.
  static constexpr int32_t kCollectedRewardBonus = 1000;
  /// Won levels whose number is a multiple of this show a bottle board instead of the gauge.
  static constexpr int32_t kBoardLevelStep = 3;
  /// Campaign levels whose number is a multiple of this offer the rate prompt.
  static constexpr int32_t kRateLevelStep = 5;
  /// Levels per chapter of the progress bars and the boss icon.
  static constexpr int32_t kChapterLevels = 10;

  /// The scene's level-end menu; set when it is created (the last one created wins).
  static inline engine::Ref<GameOverMenuManager> instance;

  engine::Ref<engine::Node> WinUI;           ///< win panel
  engine::Ref<engine::Node> FailUI;          ///< loss panel
  engine::Ref<engine::Node> GameOverMenu;    ///< the menu body, shown when the menu opens
  engine::Ref<engine::Node> SkipUI;          ///< skip confirmation popup
  engine::Ref<engine::Node> skipButton;      ///< the button that offers the skip; hidden in DINO_MODE
  engine::Ref<engine::Node> RateUsUI;        ///< rate prompt
  engine::Ref<engine::Node> AlertViewForAd;  ///< notice shown before an interstitial
  engine::Ref<engine::Label> goldReward;      ///< base gold of the level
  engine::Ref<engine::Label> headShotReward;  ///< headshot bonus
  engine::Ref<engine::Label> totalAmountText; ///< total gold; the boards overwrite it with their payment
  engine::Ref<engine::Label> PlayerGoldText;  ///< the record's gold after the level-end step
  int32_t HeadShotRewardMultiply = 10;       ///< gold per headshot
  int32_t headShotAmount = 0;                ///< headshot bonus of this level end
  int32_t heartShotAmount = 0;               ///< always 0
  int32_t lungShotAmount = 0;                ///< always 0
  int32_t rewardGold = 0;                    ///< the level's gold: base plus bonuses
  engine::Ref<engine::AudioSource> BG;       ///< background music, silenced when the menu opens
  engine::Ref<engine::Image> bossTargetImage;        ///< main target of the chapter's last level
  engine::Ref<engine::Image> completesLevelsFillbar; ///< chapter levels completed (fill 0..1)
  engine::Ref<engine::Image> currentLevelFillbar;    ///< chapter levels up to the current one (fill 0..1)
  std::vector<engine::Ref<ZrGoRewardHandler>> rewardBoard;  ///< bottle boards, by the record's lastRewardIndex
  engine::Ref<engine::Node> rewardMeter;     ///< holds the reward gauge
  engine::Ref<NumberAnimatorScript> animatorScript;  ///< gold counter (used by the bottle boards)
  engine::Ref<engine::Node> coin1xAnimation; ///< coin effect of a plain payment (used by the bottle boards)
  engine::Ref<engine::Node> coin2xAnimation; ///< coin effect of a multiplied payment (used by the bottle boards)
  engine::Ref<engine::Node> RewardParent;    ///< parent of the board buttons (scaled by the bottle boards)
  PlayerDataSerializeable* playerData = nullptr;  ///< the live record, cached when the bars are drawn

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `instance`.
  void OnCreate() override;
  /// Runs the level-end step, then sends "L" + level + "WaveGO".
  void OnEnable() override;
  /// Hides the MREC.
  void OnDisable() override;

  /// Writes the amount a board pays into the total label.
  void SetEarenedGold(int isGold);
  /// A board has paid the win: leaves as NextLevel does.
  void OnClaim();
  /// Loading overlay, templates released, the menu scene after kLoadDelay seconds.
  void NextLevel();
  /// Loading overlay and the menu scene after kLoadDelay seconds; releases nothing.
  void Continue();
  /// Loads the menu scene "UIScene" (called by name).
  void LoadLevel();
  /// Reloads the level's scene at once; after a win the won level is selected again first.
  void Retry();
  /// Offers a revive for a rewarded video (the no-video popup when none is ready).
  void OnRevive();
  /// Offers a level skip for a rewarded video (the no-video popup when none is ready).
  void skipButtonClick();
  /// End of the revive video: on success play goes on, or the level is won when no enemy is left.
  void OnReviveSuccess(bool isSuccess);
  /// End of the skip video: on success the next level is unlocked and selected and the menu scene loads.
  void OnSkipSuccess(bool isSuccess);
  /// Hides the skip popup.
  void skipLevelNoClick();
  /// Hides the rate prompt.
  void closeRateUs();
  /// Hides the rate prompt, marks it answered and opens the store page (saved with the next save).
  void RateUSURL();
  /// Hides the rate prompt and marks it answered (saved with the next save).
  void NeverShoRateUS();
  /// Shows an interstitial, hides the notice before it and shows the menu body.
  void ShowAd();

  /// Index (0-based) of the last level of the chapter of `currentSelectLevel`: 9, 19, ... for levels
  /// up to 90, 9 beyond; -1 for a level below 1.
  static int BossLevelIndex(int32_t currentSelectLevel);

 private:
  engine::Routine LevelEndStep();
  void ShowRewardBoard();
  void AdvanceProgress(PlayerDataSerializeable& record, MConstants::GAME_MODES mode);
  void DrawProgress(PlayerDataSerializeable& record);
  void OfferVideo(void (GameOverMenuManager::*onDone)(bool));
  void ShowLoadingAndLeave(bool releaseTemplates);

  // The headshot bonus already paid in this level: a revive that ends in another level end (a win
  // when no enemy is left, or a later loss) pays only the headshots since.
  int32_t headShotPaid_ = 0;
};
