// The pause menu on its own: the exit event that leaving sends follows the mode, and without an ads
// facade the menu still stops and mutes the game.
#include <gtest/gtest.h>

#include <string>

#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/audio/Audio.h"
#include "levels/PauseMenuManager.h"
#include "LevelFixture.h"

using Mode = MConstants::GAME_MODES;
using testing_support::AnalyticsLines;
using testing_support::EventLine;

namespace {

class PauseMenuAlone : public testing_support::LevelTest {
 protected:
  // The component is added while its node is inactive, so the menu is set up by the
  // SetActive(true) at the end, and each call gives a fresh pause.
  PauseMenuManager* MakeMenu() {
    engine::Node* n = Make("PauseMenu");
    n->SetActive(false);
    auto* menu = n->AddComponent<PauseMenuManager>();
    n->SetActive(true);
    return menu;
  }
};

}  // namespace

TEST_F(PauseMenuAlone, LeavingSendsTheExitEventOfTheModeWithTheLevelNumber) {
  MakeRouter(Target::SERVICE);
  MakeFacade();
  FinishDependencyCheck();
  MakeHud();
  const struct {
    Mode mode;
    int level;
    const char* event;
  } cases[] = {{Mode::SURVIVAL_MODE, 5, "Endless_mode5"}, {Mode::DINO_MODE, 7, "level_exit7"},
               {Mode::MODE2_Yelling, 4, "level_exit_yelling4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.level;
    PauseMenuManager* menu = MakeMenu();
    // Continue sends the event and leaves LoadLevel as a pending call. The test only checks that
    // it is pending and runs no frames, so no level load disturbs the next pass.
    menu->Continue();
    EXPECT_TRUE(menu->HasPendingCall("LoadLevel"));
    // Events of earlier passes stay in the record, so only the last line is compared. The level
    // number is joined straight to the event's name: "level_exit" and 7 give "level_exit7".
    EXPECT_EQ(AnalyticsLines().back(), EventLine(c.event));
  }
}

TEST_F(PauseMenuAlone, WithoutAnAdsFacadeThePauseStillStopsAndMutesTheGameAndShowsNoAdvert) {
  MakeHud();
  MakeMenu();
  // Checked without running a frame: waking the menu is enough to slow the clock and mute the
  // sound. The second that follows leaves room for a late advert or error to appear.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), PauseMenuManager::kPausedTimeScale);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0);
  Seconds(1);
  EXPECT_EQ(kit().impressions(engine::AdFormat::Interstitial), 0);
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 0);
}
