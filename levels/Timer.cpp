/*
 * Keeps the level clock and its label. Each fixed step adds to `time` while the game flags allow
 * it; a timed mission shows what is left and is lost through the HUD at zero, while other levels
 * show the time elapsed.
 */
#include "levels/Timer.h"

#include <cmath>
#include <cstdio>

#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"

using Mode = MConstants::GAME_MODES;

void Timer::RegisterMethods(engine::MethodTable& m) {
  m.Add("resetTime", &Timer::resetTime);
}

void Timer::OnFirstFrame() {
  MConstants::isTimeOver = false;
  MConstants::StartTimer = false;
}

void Timer::OnFixedStep() {
  LevelsManager* manager = LevelsManager::instance.Get();
  if (!manager || MConstants::isGameOver || !MConstants::isGameStarted || !MConstants::StartTimer ||
      MConstants::IslastBullet) {
    return;
  }
  // Game time: the pause's time scale slows the clock with everything else.
  time += engine::Time::deltaTime();

  const Mode mode = MConstants::CurrentGameMode;
  const Level* level = manager->PlayedLevel();
  if (level && level->isTimedMission) {
    // With a levelTime of 60 and 45.5 s played, 14.5 s remain and the label reads "00 : 14".
    tempTime = level->levelTime - time;
    if (tempTime <= 0) {
      tempTime = 0;
      MConstants::isTimeOver = true;
      MConstants::isPlayerWin = false;
      if (mode == Mode::EXPERT_MODE) MConstants::LevelFailReason = kExpertTimeUpReason;
      HudMenuManager* hud = HudMenuManager::instance.Get();
      if (hud) hud->GameOver();
      // The flying levels give no reason; the expert level gave its own above.
      if (hud && mode != Mode::MODE4_FLYING && mode != Mode::EXPERT_MODE) {
        // Written after GameOver, so this text replaces one that call may have set.
        if (engine::Label* reason = hud->ReasonToFailText.Get()) reason->text = hud->ReasonToFailTime;
      }
    }
  } else {
    tempTime = time;
  }
  if (engine::Label* label = timerLabel.Get()) label->text = Format(tempTime);
}

// Leaves tempTime and the label alone; they follow at the next counted step.
void Timer::resetTime() {
  time = 0;
  MConstants::isTimeOver = false;
}

// Returns the record, not the current time: the longest time counts as best, so 75 s against a
// stored 90 s gives "01 : 30".
std::string Timer::getTime() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return "00:00";
  float& best = holder->playerData.BestTime;
  if (time > best) best = time;  // in memory; the next save of the record stores it
  return Format(best);
}

// Both casts drop the fraction: 125.9 s gives 2 minutes and 5 seconds, "02 : 05".
std::string Timer::Format(float seconds) {
  const int minutes = static_cast<int>(seconds / 60);
  const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, rest);
  return text;
}
