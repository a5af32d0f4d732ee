#pragma once
// The names of the game's analytics events, for the senders in every subsystem. Events that carry the
// level number take it through EventAnalyticsScript::AddAnalyticsEvent(name, level) where the number
// ends the name; the builders below make the names with a number inside.
#include <string>
#include <string_view>

#include "core/MConstants.h"

class EventCatalogue {
 public:
  // Fixed names.
  static constexpr std::string_view AdsYes = "Ads_Yes";
  static constexpr std::string_view AdsNo = "Ads_No";
  static constexpr std::string_view InternetYes = "Internet_Yes";
  static constexpr std::string_view InternetNo = "Internet_No";
  static constexpr std::string_view GamePause = "Game_Pause";
  static constexpr std::string_view DiskFull = "DiskFull";
  static constexpr std::string_view GoldBunny = "GoldBunny";
  static constexpr std::string_view RdRevive = "RD_Revive";
  static constexpr std::string_view RewardSkip = "RewardSkip";
  static constexpr std::string_view MissionScreen = "MissionScreen";
  static constexpr std::string_view ClaimMission = "ClaimMission";
  static constexpr std::string_view RdMission = "RD_Mission";
  static constexpr std::string_view ClaimDailyReward = "ClaimDailyReward";
  static constexpr std::string_view RdDailyReward = "RD_DailyReward";

  /// Start event of a mode, before the level number: "level_start", "level_start_savanna", ...,
  /// "Endless_mode" for survival.
  static std::string_view LevelStart(MConstants::GAME_MODES mode);
  /// Exit event (leaving from the pause menu) of a mode, before the level number:
  /// "level_exit_twisting" for the campaign, "level_exit" for the dinosaur mode and any other mode
  /// without its own form.
  static std::string_view LevelExit(MConstants::GAME_MODES mode);
  /// "level_complete" or, in the dinosaur mode, "level_complete_dino" (before the level number).
  static std::string_view LevelComplete(MConstants::GAME_MODES mode);
  /// "level_fail" or "level_fail_dino" (before the level number).
  static std::string_view LevelFail(MConstants::GAME_MODES mode);

  /// "L" + level + suffix: "WaveStart", "WaveEnd", "WaveGO", "WaveReward", "Fail".
  static std::string LevelEvent(int level, std::string_view suffix);
  /// "L" + level + "Wave" + wave.
  static std::string Wave(int level, int wave);
  /// "LOM" + megabytes + "MB".
  static std::string LowMemory(long long megabytes);
  /// "Exception_" + level.
  static std::string Exception(int level);
  /// "Enemy Asset F" + level.
  static std::string EnemyAssetFailed(int level);
};
