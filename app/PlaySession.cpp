/*
 * Runs the game frame by frame until a stop condition is met and keeps the tally that is printed
 * at the end. Step checks the time cap and a quit request, advances the engine one frame, then has
 * Watch compare the scene, mode and player record with what it saw the frame before. Watch opens a
 * level entry on entering a gameplay scene, refreshes it each frame and closes it through
 * LeaveLevel, which appends it to the summary. Stop closes a level still open, so the summary also
 * holds one that was cut short. Describe turns the finished figures into text.
 */
#include "app/PlaySession.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/PlayMode.h"
#include "core/MConstants.h"
#include "core/ModeProgress.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "levels/HudMenuManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRDropArrow.h"

namespace {

constexpr std::string_view kCampaignScenes[] = {"Desert01", "BeachSide", "City", "OilExtraction"};
constexpr std::string_view kHuntingScenes[] = {"HuntingEnv_Green", "DeadLand", "DeadLandNight",
                                               "Island",           "IslandNight", "UnderWater"};
constexpr std::string_view kMenuScene = "UIScene";

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

// One more use when `now` turned on since the last frame.
void CountRise(bool now, bool& before, int32_t& uses) {
  // Only the step from off to on counts: off, on, on, off, on over five frames gives two uses.
  if (now && !before) ++uses;
  before = now;
}

}  // namespace

PowerUpUses& PowerUpUses::operator+=(const PowerUpUses& other) {
  machineGun += other.machineGun;
  rocket += other.rocket;
  airStrike += other.airStrike;
  arrowStrike += other.arrowStrike;
  return *this;
}

PlaySession::PlaySession(engine::Engine& host, Options options) : host_(host), options_(options) {
  summary_.savePath = PlayerDataController::SaveFilePath();
  summary_.mode = options_.mode;
  // The menu safety cap counts from here until the first level starts.
  outsideSince_ = host_.clock().unscaledTime;
}

bool PlaySession::IsCampaignScene(const std::string& scene) {
  for (std::string_view s : kCampaignScenes) {
    if (scene == s) return true;
  }
  return false;
}

bool PlaySession::IsGameplayScene(const std::string& scene) {
  for (std::string_view s : kHuntingScenes) {
    if (scene == s) return true;
  }
  // The campaign's scenes count for the other modes too, so a scene name alone does not tell the
  // mode; Watch also compares CurrentGameMode.
  return scene == MConstants::Env_Survival || IsCampaignScene(scene);
}

bool PlaySession::Step() {
  if (summary_.stop != PlayStop::Running) return false;
  const double now = host_.clock().unscaledTime;
  // A cap of zero or less means no cap. The small tolerance lets a clock summed from frame times,
  // standing at 59.9999999999, meet a cap of 60 without running one more frame.
  if (options_.maxSeconds > 0 && now >= options_.maxSeconds - 1e-9) {
    Stop(PlayStop::TimeCap, "simulated time reached " + Seconds(options_.maxSeconds));
    return false;
  }
  if (host_.quitRequested()) {
    Stop(PlayStop::Quit, "the game quit");
    return false;
  }
  // The engine goes first, so that Watch sees the state this frame produced. Watch may itself stop
  // the run, hence the second look at the stop state.
  host_.Step();
  Watch();
  return summary_.stop == PlayStop::Running;
}

const PlaySummary& PlaySession::Run(const std::function<bool()>& interrupted) {
  while (Step()) {
    // Asked only after a frame that left the run going. Interrupt sets the stop, and the next Step
    // then returns false and ends the loop.
    if (interrupted && interrupted()) Interrupt();
  }
  return summary_;
}

void PlaySession::Interrupt() {
  if (summary_.stop == PlayStop::Running) Stop(PlayStop::Quit, "interrupted");
}

void PlaySession::ReadRecord() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  const PlayerDataSerializeable& record = holder->playerData;
  // The starting gold is taken once, the first time a record is there; the other figures follow
  // the record each frame and keep their last values while there is no holder.
  if (!summary_.goldKnown) {
    summary_.goldKnown = true;
    summary_.goldBefore = record.PlayerGold;
  }
  summary_.goldAfter = record.PlayerGold;
  summary_.currentLevel = record.currentSelectLevel;
  summary_.bestKill = record.BestKill;
  const ModeProgress progress = ProgressOf(holder->playerData, options_.mode);
  // Zero stands for a mode without a selected level of its own, and Describe then leaves out its
  // line.
  summary_.modeLevel = progress.selected ? *progress.selected : 0;
}

void PlaySession::Watch() {
  const double now = host_.clock().unscaledTime;
  summary_.seconds = now;
  ReadRecord();
  const std::string scene = host_.ActiveScene().name();
  const bool campaignRun = options_.mode == MConstants::GAME_MODES::MODE1;
  const bool playing = (campaignRun ? IsCampaignScene(scene) : IsGameplayScene(scene)) &&
                       MConstants::CurrentGameMode == options_.mode;
  // Closing comes before opening, so going straight from one level scene to another in a single
  // frame ends the first entry and starts the second below. The same scene loaded again without a
  // frame outside stays one entry.
  if (inLevel_ && (!playing || scene != current_.scene)) LeaveLevel();
  // Called once per arrival, at the first scene seen or on each return to the menu; comparing with
  // lastScene_ keeps it from firing on every frame spent there.
  if (enterMode && !inLevel_ && scene != lastScene_ && (lastScene_.empty() || scene == kMenuScene)) enterMode();
  lastScene_ = scene;
  if (playing && !inLevel_) {
    // The count is checked when a further level starts, not when the last one ends. With two
    // levels asked for, the menu visit after the second still runs, and the run stops as the third
    // opens, without an entry for it.
    if (static_cast<int>(summary_.levels.size()) >= options_.levels) {
      Stop(PlayStop::Done);
      return;
    }
    inLevel_ = true;
    current_ = PlayedLevel{};
    current_.level = MConstants::CurrentLevelNumber;
    current_.scene = scene;
    // ReadRecord has already run this frame, so this is the gold at the level's start.
    current_.goldBefore = summary_.goldAfter;
    levelStart_ = now;
  }

  if (inLevel_) {
    // The latch holds the first end; a bought revive clears it and play goes on.
    current_.ended = MConstants::isGameOver;
    current_.won = MConstants::isGameOver && MConstants::isPlayerWin;
    current_.seconds = now - levelStart_;
    current_.goldAfter = summary_.goldAfter;
    if (options_.mode == MConstants::GAME_MODES::SURVIVAL_MODE) {
      if (const HudMenuManager* hud = HudMenuManager::instance.Get()) current_.kills = hud->killCount;
      if (const SurvivalLevelsManager* ring = SurvivalLevelsManager::instance.Get()) {
        // Stages are numbered from one: with none advanced yet, the player is at stage 1.
        current_.stages = ring->stagesAdvanced() + 1;
      }
    }
    WatchPowerUps();
    // Stop appends the level with the figures just refreshed above, so this check stays after
    // them.
    if (now - levelStart_ > options_.levelSafetySeconds) {
      Stop(PlayStop::Stuck, "level " + std::to_string(current_.level) + " (" + current_.scene + ") " +
                                (current_.ended ? "ended but was not left" : "did not end") + " within " +
                                Seconds(options_.levelSafetySeconds));
    }
  } else if (now - outsideSince_ > options_.menuSafetySeconds) {
    Stop(PlayStop::Stuck, std::string("no ") + (campaignRun ? "campaign " : "") + "level started within " +
                              Seconds(options_.menuSafetySeconds) + " (scene " + scene + ")");
  }
}

void PlaySession::WatchPowerUps() {
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (!side) return;
  if (side != watchedSide_.Get()) {
    // A new level's player side: nothing is in use yet.
    watchedSide_ = side;
    // Cleared so that a state left on by the previous level's side does not hide the first use in
    // the new one.
    machineGunPaid_ = rocketPaid_ = airStrikeOut_ = arrowsOut_ = false;
  }
  PowerUpUses& uses = current_.powerUps;
  CountRise(side->machineGunPaid(), machineGunPaid_, uses.machineGun);
  CountRise(side->rpgPaid(), rocketPaid_, uses.rocket);
  const engine::Node* rig = side->airStrike.Get();
  CountRise(rig && rig->activeSelf(), airStrikeOut_, uses.airStrike);
  const ZRDropArrow* arrows = side->arrowAttackManager.Get();
  CountRise(arrows && arrows->IsAttackInProcess, arrowsOut_, uses.arrowStrike);
}

void PlaySession::LeaveLevel() {
  inLevel_ = false;
  // The run's total grows only here, when a level closes.
  summary_.powerUps += current_.powerUps;
  outsideSince_ = host_.clock().unscaledTime;
  summary_.levels.push_back(current_);
  if (onLevel) onLevel(current_);
}

void PlaySession::Stop(PlayStop stop, std::string reason) {
  // A level still under way is reported as it stands.
  if (inLevel_) LeaveLevel();
  // Set after the level is closed, so onLevel runs while the state still reads Running.
  summary_.stop = stop;
  summary_.stopReason = std::move(reason);
}

std::string PlaySession::Describe(const PlayedLevel& level) {
  if (level.scene == MConstants::Env_Survival) {
    // A survival run has no level: it goes on from stage to stage until the player falls.
    std::string line = "survival run (" + level.scene + "): ";
    // This branch returns before the power-up count below; a survival run's uses show only in the
    // summary's total.
    line += level.ended ? "lost at stage " + std::to_string(level.stages) : "not finished, at stage " + std::to_string(level.stages);
    line += ", " + std::to_string(level.kills) + (level.kills == 1 ? " kill" : " kills") + " after " +
            Seconds(level.seconds) + ", gold " + std::to_string(level.goldBefore) + " -> " + std::to_string(level.goldAfter);
    return line;
  }
  std::string line = "level " + std::to_string(level.level) + " (" + level.scene + "): ";
  line += level.ended ? (level.won ? "won" : "lost") : "not finished";
  line += " after " + Seconds(level.seconds) + ", gold " + std::to_string(level.goldBefore) + " -> " +
          std::to_string(level.goldAfter);
  const int32_t used = level.powerUps.total();
  if (used > 0) line += ", " + std::to_string(used) + (used == 1 ? " power-up" : " power-ups");
  return line;
}

std::string PlaySession::Describe(const PlaySummary& s) {
  int won = 0;
  int lost = 0;
  for (const PlayedLevel& l : s.levels) {
    // An unfinished level counts as neither: one won, one lost and one cut off read "played 3
    // levels", 1 won, 1 lost.
    if (l.ended) (l.won ? won : lost) += 1;
  }
  std::string text = "played " + std::to_string(s.levels.size()) + (s.levels.size() == 1 ? " level" : " levels") +
                     " in " + Seconds(s.seconds) + " of game time: " + std::to_string(won) + " won, " +
                     std::to_string(lost) + " lost\n";
  for (const PlayedLevel& l : s.levels) text += "  " + Describe(l) + "\n";
  const PowerUpUses& p = s.powerUps;
  text += "power-ups used: " + std::to_string(p.total()) + " (machine gun " + std::to_string(p.machineGun) +
          ", rocket " + std::to_string(p.rocket) + ", air strike " + std::to_string(p.airStrike) + ", arrow strike " +
          std::to_string(p.arrowStrike) + ")\n";
  if (s.goldKnown) {
    text += "gold: " + std::to_string(s.goldBefore) + " -> " + std::to_string(s.goldAfter) + "\n";
    text += "next campaign level: " + std::to_string(s.currentLevel) + "\n";
    if (s.mode != MConstants::GAME_MODES::MODE1 && s.modeLevel > 0) {
      text += "next " + std::string(PlayModeName(s.mode)) + " level: " + std::to_string(s.modeLevel) + "\n";
    }
  }
  if (s.mode == MConstants::GAME_MODES::SURVIVAL_MODE) {
    int32_t kills = 0;
    int32_t stages = 0;
    for (const PlayedLevel& l : s.levels) {
      kills += l.kills;
      // The furthest stage is a maximum while kills add up: runs reaching stages 3 and 5 with 10
      // and 12 kills give stage 5 and 22 kills.
      stages = std::max(stages, l.stages);
    }
    text += "survival: furthest stage " + std::to_string(stages) + ", " + std::to_string(kills) + " kills in all, best kill " +
            std::to_string(s.bestKill) + "\n";
  }
  text += "save file: " + s.savePath + "\n";
  switch (s.stop) {
    case PlayStop::Running:
    case PlayStop::Done: break;
    case PlayStop::TimeCap: text += "stopped: " + s.stopReason + "\n"; break;
    case PlayStop::Quit: text += "stopped: " + s.stopReason + "\n"; break;
    case PlayStop::Stuck: text += "stopped by the safety cap: " + s.stopReason + "\n"; break;
  }
  return text;
}
