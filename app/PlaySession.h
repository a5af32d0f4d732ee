#pragma once
// One run of `ombrelux play`: steps the host and watches the game go through the start-up, the levels
// of one mode (the campaign unless told otherwise), their ends and the menu scene, keeping per level
// its number, scene, result, time, gold and the power-ups used.
// The run ends after the wanted number of levels once the next level has loaded, when simulated time
// reaches its cap, when the game quits, or, as a safety net, when a level or the menu makes no
// progress for too long.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MConstants.h"
#include "engine/Object.h"

namespace engine {
class Engine;
}
class ZrPlayerUIController;

/// Power-ups used, by kind: a gun paid for in a level (its charge or a video), a strike launched.
struct PowerUpUses {
  int32_t machineGun = 0;
  int32_t rocket = 0;
  int32_t airStrike = 0;
  int32_t arrowStrike = 0;

  int32_t total() const { return machineGun + rocket + airStrike + arrowStrike; }
  PowerUpUses& operator+=(const PowerUpUses& other);
};

/// One level as the run saw it.
struct PlayedLevel {
  int32_t level = 0;        ///< level number within its mode
  std::string scene;        ///< environment scene it was played in
  bool ended = false;       ///< the level reached its end (a win or a loss)
  bool won = false;         ///< the end was a win
  double seconds = 0;       ///< real (simulated) seconds from the scene's load to leaving it
  int32_t goldBefore = 0;   ///< the record's gold when the level started
  int32_t goldAfter = 0;    ///< the record's gold when the level was left
  PowerUpUses powerUps;     ///< power-ups used in the level
  int32_t kills = 0;        ///< survival: kills of the run
  int32_t stages = 0;       ///< survival: stages reached (the first counts as one)
};

/// How a run ended.
enum class PlayStop {
  Running,     ///< not over yet
  Done,        ///< the wanted levels were played and the next one has loaded
  TimeCap,     ///< simulated time reached the cap the caller set
  Quit,        ///< the game asked to quit, or the caller interrupted it
  Stuck,       ///< the safety net: a level or the menu made no progress for too long
};

struct PlaySummary {
  std::vector<PlayedLevel> levels;  ///< levels left so far, in order
  bool goldKnown = false;           ///< a player record was seen
  int32_t goldBefore = 0;           ///< the record's gold when first seen
  int32_t goldAfter = 0;            ///< the record's gold at the end of the run
  PowerUpUses powerUps;             ///< power-ups used in the levels so far
  int32_t currentLevel = 0;         ///< the record's current campaign level at the end
  MConstants::GAME_MODES mode = MConstants::GAME_MODES::MODE1;  ///< the mode the run played
  int32_t modeLevel = 0;            ///< the record's selected level of that mode at the end (0: it has none)
  int32_t bestKill = 0;             ///< the record's best survival kill count at the end
  std::string savePath;             ///< the save file
  double seconds = 0;               ///< simulated real seconds the run took
  PlayStop stop = PlayStop::Running;
  std::string stopReason;           ///< one line for Stuck (and TimeCap)
};

class PlaySession {
 public:
  struct Options {
    int levels = 1;                     ///< levels to play before the run ends
    double maxSeconds = 0;              ///< cap on simulated real seconds; 0: none
    double levelSafetySeconds = 900;    ///< a level not left after this long stops the run
    double menuSafetySeconds = 120;     ///< time outside any level (start-up, menu) that stops the run
    /// The mode whose levels the run plays and counts; the campaign's start-up and menu lead into its
    /// next level by themselves, any other mode is entered by `enterMode`.
    MConstants::GAME_MODES mode = MConstants::GAME_MODES::MODE1;
  };

  PlaySession(engine::Engine& host, Options options);

  /// Runs one frame and watches it; false once the run is over (see summary().stop).
  bool Step();
  /// Steps until the run is over or `interrupted()` turns true.
  const PlaySummary& Run(const std::function<bool()>& interrupted = {});
  /// Stops the run as if the game had quit (an interrupt).
  void Interrupt();

  const PlaySummary& summary() const { return summary_; }
  /// Called with each level as it is left.
  std::function<void(const PlayedLevel&)> onLevel;
  /// Takes the run into the next level of a mode other than the campaign: called after the first
  /// frame and on each arrival in the menu scene.
  std::function<void()> enterMode;

  /// The short text printed after a run: levels with results, gold before and after, the save file.
  static std::string Describe(const PlaySummary& summary);
  /// The progress line of one level.
  static std::string Describe(const PlayedLevel& level);
  /// True for the environment scenes the campaign levels are played in.
  static bool IsCampaignScene(const std::string& scene);
  /// True for every scene levels are played in: the campaign scenes and the hunting scenes.
  static bool IsGameplayScene(const std::string& scene);

 private:
  void Watch();
  void Stop(PlayStop stop, std::string reason = {});
  void LeaveLevel();
  void ReadRecord();
  void WatchPowerUps();

  engine::Engine& host_;
  Options options_;
  PlaySummary summary_;
  bool inLevel_ = false;
  PlayedLevel current_;
  double levelStart_ = 0;
  double outsideSince_ = 0;   // real time the run last left a level (or started)
  std::string lastScene_;
  // What the level's power-ups showed at the last frame: a change to "on" is a use.
  engine::Ref<ZrPlayerUIController> watchedSide_;
  bool machineGunPaid_ = false, rocketPaid_ = false, airStrikeOut_ = false, arrowsOut_ = false;
};
