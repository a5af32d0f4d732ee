/*
 * Checks the end of a level: which panels the menu opens, what gold and progress it writes and
 * saves, and what its buttons do next. The menu does this work when its node is switched on, so
 * Open sets the win and game-over flags first and then activates it. Results are read from three
 * places: the menu's nodes and labels, the live player record, and the record read back from the
 * save file. Buttons that leave the level schedule or start a scene load, and the revive and skip
 * paths depend on a rewarded video. To open the menu again, a test has to switch its node off
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerDataSerializeable.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/GameOverMenuManager.h"
#include "levels/Timer.h"
#include "levels/ZrPlayerUIController.h"
#include "LevelFixture.h"
#include "menus/RewardGageSystem.h"
#include "menus/ZrGoRewardHandler.h"

namespace {

using Mode = MConstants::GAME_MODES;

// A scene that belongs to these tests, so that its name being active, or its marker being
// replaced, tells whether the level was left or loaded again.
constexpr const char* kTestLevelScene = "LevelEndTestLevel";

// Builds a fresh scene, HUD and menu for each test, and offers the live record, the saved record
// and the video steps as helpers.
class LevelEnd : public testing_support::LevelTest {
 protected:
  LevelEnd() {
    // The scene registry outlives a single test while this constructor runs for each one, so the
    // scenes are registered just once. The menu scene can stay empty because the tests look at
    // nothing but its name.
    if (!engine::SceneRegistry::Find("UIScene")) engine::SceneRegistry::Register("UIScene", [](engine::Scene&) {});
    if (!engine::SceneRegistry::Find(kTestLevelScene)) {
      engine::SceneRegistry::Register(kTestLevelScene, [](engine::Scene& s) { s.CreateNode("LevelMarker"); });
    }
    // Loaded before the HUD and the menu are made, so that they belong to this scene and aren't
    // lost with the one it replaces.
    host().LoadSceneNow(kTestLevelScene);
    hud = MakeHud();
    Frames(1);
    MakeMenu();
  }

  /// The menu under the HUD, inactive, with its panels, labels, bars, gauge and three bottle boards.
  void MakeMenu() {
    engine::Node* root = Make("GameOverMenu", &hud->node());
    // Kept off while the references are filled in, because switching the node on is what runs the
    // level-end work.
    root->SetActive(false);
    menu = root->AddComponent<GameOverMenuManager>();
    auto panel = [&](const char* name, engine::Node* parent) {
      engine::Node* p = Make(name, parent);
      // Each panel starts hidden, so one found shown was turned on by the menu.
      p->SetActive(false);
      return p;
    };
    auto label = [&](const char* name) { return Make(name, root)->AddComponent<engine::Label>(); };
    menu->GameOverMenu = panel("Body", root);
    menu->WinUI = panel("WinUI", root);
    menu->FailUI = panel("FailUI", root);
    menu->SkipUI = panel("SkipUI", root);
    menu->skipButton = panel("SkipButton", root);
    menu->RateUsUI = panel("RateUsUI", root);
    menu->AlertViewForAd = panel("AlertViewForAd", root);
    menu->goldReward = label("GoldReward");
    menu->headShotReward = label("HeadShotReward");
    menu->totalAmountText = label("TotalAmount");
    menu->PlayerGoldText = label("PlayerGold");
    // Gold per headshot: two headshots are worth 20.
    menu->HeadShotRewardMultiply = 10;
    music = root->AddComponent<engine::AudioSource>();
    menu->BG = music;
    menu->bossTargetImage = Make("Boss", root)->AddComponent<engine::Image>();
    menu->completesLevelsFillbar = Make("Completed", root)->AddComponent<engine::Image>();
    menu->currentLevelFillbar = Make("Current", root)->AddComponent<engine::Image>();
    engine::Node* meter = panel("RewardMeter", root);
    gauge = meter->AddComponent<RewardGageSystem>();
    menu->rewardMeter = meter;
    for (int i = 0; i < 3; ++i) {
      auto* board = Make("Board" + std::to_string(i), root)->AddComponent<ZrGoRewardHandler>();
      // The shown part of a board is a child of the board's node, so the board itself stays active
      // while its panel is hidden.
      board->parentObject = panel("BoardRoot", &board->node());
      menu->rewardBoard.emplace_back(board);
    }
    hud->loading = panel("Loading", &hud->node());
    hud->noVideoPopup = panel("NoVideo", &hud->node());
  }

  // Returns a reference to the live record, so a test can set progress through it before opening
  // the menu.
  PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }
  // Reads the save file anew on each call. If reading or decoding fails, the test is marked as
  // failed and a default record comes back, so the caller can carry on with its comparisons.
  PlayerDataSerializeable FileRecord() {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(engine::Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
    auto read = PlayerDataSerializeable::Deserialize(bytes);
    EXPECT_TRUE(read.Ok());
    return read.Ok() ? read.Value() : PlayerDataSerializeable{};
  }
  /// The level ends with `won` and the menu opens.
  void Open(bool won) {
    // The flags have to be in place before the node is switched on, since the menu chooses its
    // panels, pay and progress from them at that moment.
    MConstants::isPlayerWin = won;
    MConstants::isGameOver = true;
    menu->node().SetActive(true);
  }
  // An unset reference counts as not shown.
  static bool Shown(const engine::Ref<engine::Node>& n) { return n && n->activeSelf(); }
  static std::string Text(const engine::Ref<engine::Label>& l) { return l->text; }
  /// Ads ready to play a rewarded video whose outcome is `earned`.
  AdsManager* AdsWithVideo(bool earned = true) {
    AdsManager* ads = MakeAds();
    // Gives the first video time to load; right after MakeAds there is none to play.
    Seconds(1.1);
    if (!earned) {
      // Applies to the next video alone, so a later one in the same test succeeds again.
      EXPECT_TRUE(kit().SetNextRewardedOutcome("skipped"));
    }
    return ads;
  }
  // Long enough for the video to finish and its outcome to reach the menu.
  void WatchVideo() { Seconds(5.1); }

  HudMenuManager* hud = nullptr;
  GameOverMenuManager* menu = nullptr;
  RewardGageSystem* gauge = nullptr;
  engine::AudioSource* music = nullptr;
};

TEST_F(LevelEnd, GoldProgressAndEventsFollowModeResultAndLevel) {
  // Each row gives the state before the level ends, followed by what the menu must have made of
  // it.
  struct Case {
    const char* name;
    Mode mode;
    int level;
    bool won;
    int lastUnlocked, selected;
    int headShots, kills;
    bool rateDone;
    int goldAdded, lastUnlockedAfter, selectedAfter;
    bool rate;
    int gaugeCoins;  // -1: the gauge is not shown
    const char* event;
  };
  // A won level shows 100 coins on the gauge plus 10 for each headshot, so two headshots give 120.
  // A loss pays gold at once: 2 headshots make 20, and in survival 7 kills at 20 each bring that
  // to 160. Level 60 shows no gauge because it is a multiple of three and gets a bottle board
  // instead.
  const Case cases[] = {
      {"campaign win of the last unlocked level", Mode::MODE1, 7, true, 7, 7, 2, 0, false, 0, 8, 8, false, 120, "level_complete7"},
      {"campaign win reaching a fifth level", Mode::MODE1, 4, true, 4, 4, 0, 0, false, 0, 5, 5, true, 100, "level_complete4"},
      {"rate prompt answered before", Mode::MODE1, 4, true, 4, 4, 0, 0, true, 0, 5, 5, false, 100, "level_complete4"},
      {"campaign win of the last level", Mode::MODE1, 60, true, 60, 60, 0, 0, true, 0, 61, 61, false, -1, "level_complete60"},
      {"campaign win of a passed level", Mode::MODE1, 4, true, 10, 4, 0, 0, false, 0, 10, 5, false, 100, "level_complete4"},
      {"campaign loss pays the headshots", Mode::MODE1, 5, false, 5, 5, 2, 0, false, 20, 5, 5, false, -1, "level_fail5"},
      {"survival loss pays kills and headshots", Mode::SURVIVAL_MODE, 2, false, 5, 5, 2, 7, false, 160, 5, 5, false, -1, ""},
      {"dinosaur win", Mode::DINO_MODE, 2, true, 5, 5, 1, 0, false, 0, 5, 5, false, 110, "level_complete_dino2"},
      {"dinosaur loss", Mode::DINO_MODE, 2, false, 5, 5, 0, 0, false, 0, 5, 5, false, -1, "level_fail_dino2"},
      {"expert win changes no progress", Mode::EXPERT_MODE, 5, true, 5, 5, 0, 0, false, 0, 5, 5, false, 100, "level_complete5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroys the old engine before the new one is made. The assignment alone would build the
    // second while the first still exists.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    // Events logged by the previous row would otherwise satisfy this row's check.
    log_.Clear();
    MConstants::ResetToInitialValues();
    // Refers to something made in the engine that has just been destroyed, so it must not be used
    // for the new one.
    holderTemplate_ = nullptr;
    host().LoadSceneNow(kTestLevelScene);
    MakeRouter(Target::SERVICE);
    MakeFacade();
    // The router, the facade and this step come before the level ends, so that its event can reach
    // the log.
    FinishDependencyCheck();
    hud = MakeHud();
    Frames(1);
    MakeMenu();
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.level;
    record().LastUnlockedLevel_Mode1 = c.lastUnlocked;
    record().currentSelectLevel = c.selected;
    record().isRateUSDone = c.rateDone;
    // Read from the record rather than assumed, so the row holds whatever amount a new player
    // starts with.
    const int gold = record().PlayerGold;
    hud->headShotCount = c.headShots;
    hud->killCount = c.kills;

    Open(c.won);
    EXPECT_EQ(record().PlayerGold, gold + c.goldAdded);
    EXPECT_EQ(record().LastUnlockedLevel_Mode1, c.lastUnlockedAfter);
    EXPECT_EQ(record().currentSelectLevel, c.selectedAfter);
    EXPECT_EQ(Shown(menu->RateUsUI), c.rate);
    EXPECT_EQ(Shown(menu->WinUI), c.won);
    EXPECT_EQ(Shown(menu->FailUI), !c.won);
    EXPECT_TRUE(Shown(menu->GameOverMenu));
    EXPECT_EQ(Shown(menu->rewardMeter), c.gaugeCoins >= 0);
    if (c.gaugeCoins >= 0) {
      EXPECT_EQ(gauge->earnedCoins, c.gaugeCoins);
    }
    EXPECT_EQ(Shown(menu->skipButton), c.mode != Mode::DINO_MODE);
    EXPECT_EQ(Text(menu->PlayerGoldText), std::to_string(gold + c.goldAdded));
    EXPECT_FLOAT_EQ(music->volume, 0);
    // Compared field by field with the live record, which shows that the save came after the gold
    // and progress had been changed.
    const PlayerDataSerializeable saved = FileRecord();
    EXPECT_EQ(saved.PlayerGold, record().PlayerGold) << "the level end saves";
    EXPECT_EQ(saved.currentSelectLevel, record().currentSelectLevel);
    EXPECT_EQ(saved.LastUnlockedLevel_Mode1, record().LastUnlockedLevel_Mode1);
    // The survival row names no event, so there is nothing to look for.
    if (*c.event) {
      EXPECT_TRUE(log_.Contains(c.event)) << c.event;
    }
    EXPECT_TRUE(log_.Contains("L" + std::to_string(c.level) + "WaveGO"));
  }
}

TEST_F(LevelEnd, AWonHuntingLevelMovesItsModeOnAsTheCampaignDoesAndARetrySelectsItAgain) {
  // Pointers to members let one loop body work on the separate progress fields of each mode.
  struct Case {
    const char* name;
    Mode mode;
    int32_t PlayerDataSerializeable::*lastUnlocked;
    int32_t PlayerDataSerializeable::*selected;
  };
  using R = PlayerDataSerializeable;
  const Case cases[] = {
      {"savanna", Mode::MODE3_Savanna, &R::LastUnlockedLevel_Mode3, &R::currentSelectLevel_Mode3},
      {"desert", Mode::MODE2_Yelling, &R::LastUnlockedLevel_Mode2, &R::currentSelectLevel_Mode2},
      {"flying", Mode::MODE4_FLYING, &R::LastUnlockedLevel_FlyingMode, &R::currentSelectLevel_FlyingMode},
      {"underwater", Mode::MODE5_UNDERWATER, &R::LastUnlockedLevel_UnderWaterMode, &R::currentSelectLevel_UnderWaterMode},
      {"expert", Mode::EXPERT_MODE, &R::LastUnlockedLevel_ExpertMode, &R::currentSelectLevel_ExpertMode},
  };
  // Level played, last unlocked before, result: last unlocked and selected after.
  struct Turn {
    int level, lastUnlocked;
    bool won;
    int lastUnlockedAfter, selectedAfter;
  };
  // Winning the furthest level, 4, unlocks and selects 5. Winning level 2 again keeps 4 unlocked
  // and selects 3. Losing level 4 changes neither.
  constexpr Turn kTurns[] = {{4, 4, true, 5, 5}, {2, 4, true, 4, 3}, {4, 4, false, 4, 4}};
  for (const Case& c : cases) {
    for (const Turn& t : kTurns) {
      SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(t.level) + (t.won ? " won" : " lost"));
      // Switching the menu on again has an effect only if it is off, so each turn closes it first.
      menu->node().SetActive(false);
      MConstants::CurrentGameMode = c.mode;
      MConstants::CurrentLevelNumber = t.level;
      MConstants::isGameOver = false;
      record().*c.lastUnlocked = t.lastUnlocked;
      record().*c.selected = t.level;
      Open(t.won);
      EXPECT_EQ(record().*c.lastUnlocked, t.lastUnlockedAfter);
      EXPECT_EQ(record().*c.selected, t.selectedAfter);
      // Catches a mode that writes its progress to the campaign's fields.
      EXPECT_EQ(record().LastUnlockedLevel_Mode1, 1) << "the campaign stays where it was";
      const PlayerDataSerializeable saved = FileRecord();
      EXPECT_EQ(saved.*c.lastUnlocked, t.lastUnlockedAfter) << "saved at the level end";
      EXPECT_EQ(saved.*c.selected, t.selectedAfter);
    }
  }
  // A retry after a won savanna level plays that level again, not the next.
  MConstants::CurrentGameMode = Mode::MODE3_Savanna;
  EXPECT_EQ(record().currentSelectLevel_Mode3, 4) << "after the last turn, a loss";
  menu->node().SetActive(false);
  MConstants::isGameOver = false;
  // The level number is still 4 from the last turn, so this win selects 5 and the retry has to
  // bring back 4.
  Open(true);
  ASSERT_EQ(record().currentSelectLevel_Mode3, 5);
  menu->Retry();
  EXPECT_EQ(record().currentSelectLevel_Mode3, 4);
}

TEST_F(LevelEnd, ASurvivalLossShowsBaseBonusAndTotalAndTheKillReadOut) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  hud->TotalKill = Make("TotalKill", &hud->node())->AddComponent<engine::Label>();
  hud->BestKill = Make("BestKill", &hud->node())->AddComponent<engine::Label>();
  // Higher than this round's 7 kills, so the best score must be shown unchanged.
  record().BestKill = 12;
  hud->killCount = 7;
  hud->headShotCount = 2;
  Open(false);
  // 7 kills at 20 gold each, to which the 2 headshots add 20.
  EXPECT_EQ(Text(menu->goldReward), "140");
  EXPECT_EQ(Text(menu->headShotReward), "20");
  EXPECT_EQ(Text(menu->totalAmountText), "160");
  EXPECT_EQ(menu->rewardGold, 160);
  EXPECT_EQ(Text(hud->TotalKill), "7");
  EXPECT_EQ(Text(hud->BestKill), "12");
}

TEST_F(LevelEnd, TheCollectedRewardFlagAddsAThousandToTheShownTotalOnly) {
  // The shown total is the 100 for the win plus 1000. The gauge keeps its 100, so the extra amount
  // is not multiplied there.
  hud->Rewardcolected = true;
  MConstants::CurrentLevelNumber = 7;
  Open(true);
  EXPECT_EQ(Text(menu->totalAmountText), "1100");
  EXPECT_EQ(gauge->earnedCoins, 100);
}

TEST_F(LevelEnd, EveryThirdWonLevelShowsTheBottleBoardsInTurnAndOtherWinsTheGauge) {
  // A multiple of three, so a bottle board is due. Index 2 picks the last of the three boards,
  // after which the index wraps round to 0.
  MConstants::CurrentLevelNumber = 6;
  record().lastRewardIndex = 2;
  record().LastUnlockedLevel_Mode1 = 20;
  Open(true);
  EXPECT_TRUE(Shown(menu->rewardBoard[2]->parentObject));
  EXPECT_FALSE(Shown(menu->rewardBoard[0]->parentObject));
  EXPECT_FALSE(Shown(menu->rewardMeter));
  EXPECT_EQ(record().lastRewardIndex, 0);
  EXPECT_EQ(FileRecord().lastRewardIndex, 0) << "saved with the level end";
  // Boards that stay hidden are given the reward as well.
  for (const auto& board : menu->rewardBoard) EXPECT_EQ(board->levelReward, 100);

  menu->node().SetActive(false);
  // Not a multiple of three: the gauge appears, the boards are hidden again and the turn index
  // stays as it was.
  MConstants::CurrentLevelNumber = 7;
  Open(true);
  EXPECT_TRUE(Shown(menu->rewardMeter));
  for (const auto& board : menu->rewardBoard) EXPECT_FALSE(Shown(board->parentObject));
  EXPECT_EQ(record().lastRewardIndex, 0);
}

TEST_F(LevelEnd, WithoutABottleBoardForTheTurnTheGaugeStandsInAndTheTurnWaits) {
  menu->rewardBoard.clear();
  // Level 9 would be due a board. With the list empty the index must stay at 1, so that the turn
  // isn't used up without being shown.
  MConstants::CurrentLevelNumber = 9;
  record().lastRewardIndex = 1;
  Open(true);
  EXPECT_TRUE(Shown(menu->rewardMeter));
  EXPECT_EQ(record().lastRewardIndex, 1);
}

TEST_F(LevelEnd, WinningLevelTenMovesToTheNextChapterBarsAndItsBossIcon) {
  PlayerDataController& holder = *PlayerDataController::Instance;
  holder.levelDetails.assign(30, ZRLevelDetails{});
  // Index 19 is level 20, the last of the chapter that begins with level 11.
  holder.levelDetails[19].targetMainAnimal = ENEMY_AI::BOSS_GANGSTER2;
  holder.ListOfAnimalSprites.clear();
  // The icons are looked up by enemy kind, so naming each after its index shows in the result
  // which kind was used.
  for (int kind = 0; kind < kEnemyKindCount; ++kind) holder.ListOfAnimalSprites.push_back("Icon" + std::to_string(kind));
  MConstants::CurrentLevelNumber = 10;
  record().LastUnlockedLevel_Mode1 = 10;
  record().currentSelectLevel = 10;
  Open(true);
  EXPECT_EQ(record().currentSelectLevel, 11);
  // With level 11 selected, no level of the new chapter is complete and the current one is the
  // first of ten, hence 0 and 0.1.
  EXPECT_FLOAT_EQ(menu->completesLevelsFillbar->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(menu->currentLevelFillbar->fillAmount(), 0.1f);
  EXPECT_EQ(menu->bossTargetImage->spriteName(), "Icon10");
  // The menu must work on the live record itself; a copy would lose its changes.
  EXPECT_EQ(menu->playerData, &record());
}

TEST_F(LevelEnd, TheBossIndexIsTheChapterEndUpToLevelNinetyAndNineBeyond) {
  // The result is the zero-based index of the last level in the chapter of ten: levels 1 to 10
  // give 9, and 11 to 20 give 19. Past level 90 it falls back to 9, and level 0 gives -1, which
  // callers must check before using it as an index.
  const std::pair<int, int> cases[] = {{1, 9}, {10, 9}, {11, 19}, {59, 59}, {60, 59}, {90, 89}, {91, 9}, {200, 9}, {0, -1}};
  for (auto [level, index] : cases) EXPECT_EQ(GameOverMenuManager::BossLevelIndex(level), index) << level;
}

TEST_F(LevelEnd, ABossIndexBeyondTheLevelListLeavesTheIconAndALevelBelowOneDrawsNothing) {
  // With 15 entries the valid indices end at 14. The selected level 0 gives -1 and level 25 gives
  // 29, so the two openings go past either end of the list.
  PlayerDataController::Instance->levelDetails.assign(15, ZRLevelDetails{});
  record().currentSelectLevel = 0;  // a damaged record
  MConstants::CurrentLevelNumber = 5;
  // A win in the expert mode leaves currentSelectLevel alone, so the value set above is the one
  // the menu uses.
  MConstants::CurrentGameMode = Mode::EXPERT_MODE;
  Open(true);
  EXPECT_EQ(menu->bossTargetImage->spriteName(), "");
  menu->node().SetActive(false);
  record().currentSelectLevel = 25;
  Open(true);
  EXPECT_EQ(menu->bossTargetImage->spriteName(), "");
}

TEST_F(LevelEnd, NextLevelShowsLoadingReleasesTheEnemyTemplatesAndLoadsTheMenuSceneTwoSecondsLater) {
  engine::Assets::RegisterTemplate("LevelEndTestEnemy", [](engine::Node&) {});
  LevelsManager* levels = MakeManager(3);
  levels->handles.push_back(engine::Assets::LoadAsync("LevelEndTestEnemy"));
  Frames(2);
  // This reference does not keep the template alive: it turns empty once the template is released,
  // which is what the check below relies on.
  engine::Ref<engine::Node> enemy = levels->handles.front()->result();
  ASSERT_TRUE(enemy);
  Open(true);
  menu->NextLevel();
  EXPECT_TRUE(Shown(hud->loading));
  EXPECT_TRUE(levels->handles.empty());
  // Just short of the two-second delay; the following 0.2 s goes past it.
  Seconds(1.9);
  EXPECT_EQ(engine::Scenes::ActiveName(), kTestLevelScene);
  EXPECT_FALSE(enemy);
  Seconds(0.2);
  EXPECT_EQ(engine::Scenes::ActiveName(), "UIScene");
  // Templates are registered for the whole process, so they are removed to keep them out of later
  // tests.
  engine::Assets::ClearTemplates();
}

TEST_F(LevelEnd, ContinueAndABoughtSkipLeaveWithoutReleasingTheTemplates) {
  engine::Assets::RegisterTemplate("LevelEndTestEnemy", [](engine::Node&) {});
  LevelsManager* levels = MakeManager(3);
  levels->handles.push_back(engine::Assets::LoadAsync("LevelEndTestEnemy"));
  Frames(2);
  Open(false);
  menu->Continue();
  EXPECT_TRUE(Shown(hud->loading));
  EXPECT_EQ(levels->handles.size(), 1u);
  // Drops the scene load that Continue has scheduled, so the pending call found below must come
  // from the skip.
  menu->CancelCalls();
  menu->OnSkipSuccess(true);
  EXPECT_EQ(levels->handles.size(), 1u);
  EXPECT_TRUE(menu->HasPendingCall("LoadLevel"));
  Seconds(2.1);
  EXPECT_EQ(engine::Scenes::ActiveName(), "UIScene");
  engine::Assets::ClearTemplates();
}

TEST_F(LevelEnd, RetryAfterACampaignWinSelectsTheLevelAgainAndReloadsTheSceneAtOnce) {
  MConstants::CurrentLevelNumber = 8;
  record().LastUnlockedLevel_Mode1 = 8;
  record().currentSelectLevel = 8;
  Open(true);
  ASSERT_EQ(record().currentSelectLevel, 9);
  // Turns empty when its scene is destroyed. The new scene makes its own marker under the same
  // name, so both checks together prove a reload.
  engine::Ref<engine::Node> marker = scene().Find("LevelMarker");
  menu->Retry();
  EXPECT_EQ(record().currentSelectLevel, 8);
  EXPECT_FALSE(Shown(hud->loading)) << "no overlay";
  Frames(1);
  EXPECT_FALSE(marker) << "the level's scene was loaded again";
  EXPECT_EQ(engine::Scenes::ActiveName(), kTestLevelScene);
  EXPECT_NE(scene().Find("LevelMarker"), nullptr);
}

TEST_F(LevelEnd, RetryAfterALossOrOutsideTheCampaignKeepsTheSelection) {
  MConstants::CurrentLevelNumber = 8;
  record().currentSelectLevel = 8;
  Open(false);
  // A loss has not moved the selection on, so there is nothing to take back: it must stay at 8 and
  // not drop to 7.
  menu->Retry();
  EXPECT_EQ(record().currentSelectLevel, 8);
}

TEST_F(LevelEnd, ARevivePlaysOnOnlyWhenTheVideoSucceeds) {
  engine::Node* side = Make("PlayerSide");
  auto* player = side->AddComponent<ZrPlayerUIController>();
  player->SetEnabled(false);  // its level-start sequence is not under test
  engine::Node* cameraNode = Make("PlayerCamera");
  player->playerCamera = cameraNode->AddComponent<engine::Camera>();
  player->currentHealth = 0;
  // With enemies left, a revive goes on with the fight; with none left it would win the level.
  hud->RegisteredEnemyToKill = 2;
  AdsWithVideo(false);
  Open(false);
  // Seconds counts real time, so the video ends on schedule at this speed. The revive has to bring
  // the scale back to 1.
  host().clock().timeScale = 0.3;

  menu->OnRevive();
  WatchVideo();
  EXPECT_TRUE(menu->node().activeSelf()) << "a failed video changes nothing";
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FLOAT_EQ(player->currentHealth, 0);

  Seconds(1.1);  // the next video loads
  menu->OnRevive();
  WatchVideo();
  EXPECT_FALSE(menu->node().activeSelf());
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_DOUBLE_EQ(host().clock().timeScale, 1);
  EXPECT_FLOAT_EQ(player->currentHealth, player->maxHealth);
  EXPECT_TRUE(player->playerCamera->enabled());
}

TEST_F(LevelEnd, ARevivedHuntingLevelThatRanOutOfTimeGetsItsFullTimeAgain) {
  // A hunting scene: a timed level and the level clock, and no wave player side.
  MConstants::CurrentGameMode = Mode::MODE3_Savanna;
  MConstants::CurrentLevelNumber = 1;
  MakeManager(1, 0, 0, [](LevelsManager& m) {
    m.Levels[0]->isTimedMission = true;
    m.Levels[0]->levelTime = 20;
  });
  auto* clock = Make("Clock")->AddComponent<Timer>();
  // The HUD opens the menu by itself when time runs out, so it needs to know which node that is.
  hud->gameOverMenu = &menu->node();
  hud->RegisteredEnemyToKill = 2;
  AdsWithVideo();
  ASSERT_TRUE(MConstants::isGameStarted);
  MConstants::StartTimer = true;  // the briefing has closed
  // Just past the level's 20 s; the HUD then takes about another second to open the menu.
  Seconds(20.1);
  ASSERT_TRUE(MConstants::isTimeOver);
  Seconds(1.1);
  ASSERT_TRUE(menu->node().activeSelf());

  menu->OnRevive();
  WatchVideo();
  EXPECT_FALSE(menu->node().activeSelf());
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isTimeOver);
  Seconds(10);
  EXPECT_FALSE(MConstants::isGameOver) << "the clock counts the full time again";
  // About 10 of the 20 seconds have been counted since the revive. The next 10.5 s go past the
  // limit, so the level ends again.
  EXPECT_LT(clock->time, 10.5f);
  Seconds(10.5);
  EXPECT_TRUE(MConstants::isGameOver) << "and the level can run out of time once more";
}

TEST_F(LevelEnd, WithoutAVideoReviveAndSkipShowTheNoVideoPopup) {
  Open(false);
  menu->OnRevive();
  EXPECT_TRUE(Shown(hud->noVideoPopup));
  // Hidden again so that the second check can't pass on the popup left by the first. The first
  // attempt has no ads manager at all, the second has one without a loaded video.
  hud->noVideoPopup->SetActive(false);
  MakeAds();  // nothing loaded yet
  menu->skipButtonClick();
  EXPECT_TRUE(Shown(hud->noVideoPopup));
  EXPECT_TRUE(MConstants::isGameOver);
}

TEST_F(LevelEnd, AReviveWithNoEnemyLeftWinsTheLevelAndPaysTheHeadshotsOnlyOnce) {
  // Losing and winning open the same menu here, so the second opening runs on a menu that has
  // already paid once.
  hud->gameOverMenu = &menu->node();
  hud->rewardMenu = &menu->node();
  hud->headShotCount = 3;
  hud->RegisteredEnemyToKill = 0;
  MConstants::CurrentLevelNumber = 7;
  record().LastUnlockedLevel_Mode1 = 7;
  record().currentSelectLevel = 7;
  const int gold = record().PlayerGold;
  AdsWithVideo();
  MConstants::isPlayerWin = false;
  // Goes through the HUD rather than Open, because the headshots counted there are what must not
  // be paid twice. Three of them make 30 gold.
  hud->GameOver();
  Seconds(1.1);
  ASSERT_TRUE(menu->node().activeSelf());
  EXPECT_EQ(record().PlayerGold, gold + 30) << "the loss pays its headshot bonus";
  Seconds(2.1);  // the interstitial of the level end

  menu->OnRevive();
  WatchVideo();
  Seconds(1.1);  // the HUD's end step opens the menu again, as a win
  ASSERT_TRUE(menu->node().activeSelf());
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(Shown(menu->WinUI));
  EXPECT_EQ(menu->headShotAmount, 0) << "those headshots were paid with the loss";
  // Stays at the plain 100; the three headshots would have made it 130 if they had been counted
  // again.
  EXPECT_EQ(gauge->earnedCoins, 100);
  EXPECT_EQ(record().currentSelectLevel, 8);
  EXPECT_EQ(record().PlayerGold, gold + 30);
}

TEST_F(LevelEnd, ABoughtSkipUnlocksAndSelectsTheNextLevelAndNeverLowersProgress) {
  struct Case {
    int lastUnlocked, selected, lastUnlockedAfter, selectedAfter;
  };
  // Skipping the last level finishes the campaign as winning it does (61 is past the last level, and
  // the menu then picks a level to replay); a skip after the campaign keeps the progress made.
  for (Case c : {Case{5, 5, 6, 6}, Case{12, 4, 13, 5}, Case{60, 60, 61, 61}, Case{61, 37, 62, 38}}) {
    SCOPED_TRACE(std::to_string(c.lastUnlocked) + "/" + std::to_string(c.selected));
    record().LastUnlockedLevel_Mode1 = c.lastUnlocked;
    record().currentSelectLevel = c.selected;
    menu->OnSkipSuccess(false);
    // Each case tries the failed video first, on the same record, so the change seen afterwards
    // comes from the bought skip.
    EXPECT_EQ(record().currentSelectLevel, c.selected) << "a failed video changes nothing";
    menu->OnSkipSuccess(true);
    // Both numbers go up by one however far apart they are: 12 and 4 become 13 and 5.
    EXPECT_EQ(record().LastUnlockedLevel_Mode1, c.lastUnlockedAfter);
    EXPECT_EQ(record().currentSelectLevel, c.selectedAfter);
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.selectedAfter);
    EXPECT_EQ(FileRecord().currentSelectLevel, c.selectedAfter);
    // Each bought skip schedules a scene load, which is dropped so that it can't run during a
    // later case.
    menu->CancelCalls();
  }
}

TEST_F(LevelEnd, TheRateButtonsMarkThePromptAnsweredWithoutSavingAndOpenTheStorePage) {
  // Winning level 4 reaches the fifth level, which is when the rating prompt appears if it has not
  // been answered.
  MConstants::CurrentLevelNumber = 4;
  record().LastUnlockedLevel_Mode1 = 4;
  record().currentSelectLevel = 4;
  Open(true);
  ASSERT_TRUE(Shown(menu->RateUsUI));
  menu->RateUSURL();
  EXPECT_FALSE(Shown(menu->RateUsUI));
  EXPECT_TRUE(record().isRateUSDone);
  EXPECT_FALSE(FileRecord().isRateUSDone) << "written with the next save";
  // Stops the test when no page was opened, since back() on an empty list is undefined.
  ASSERT_FALSE(engine::Device::OpenedUrls().empty());
  EXPECT_EQ(engine::Device::OpenedUrls().back(), MConstants::RATE_US);
}

TEST_F(LevelEnd, ABoardSetsTheShownTotalAndItsClaimLeavesAsTheNextLevelButtonDoes) {
  Open(true);
  // Replaces the total that the win itself has written to the label.
  menu->SetEarenedGold(360);
  EXPECT_EQ(Text(menu->totalAmountText), "360");
  menu->OnClaim();
  EXPECT_TRUE(Shown(hud->loading));
  Seconds(2.1);
  EXPECT_EQ(engine::Scenes::ActiveName(), "UIScene");
}

}  // namespace
