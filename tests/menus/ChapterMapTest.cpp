/*
 * Checks the campaign map: which chapter it opens on, how its level buttons, tabs, bar and lock
 * marks follow the saved record, and how far its two lists scroll. MakeMap writes the record,
 * builds the whole menu under an inactive root and then activates it, so the map's startup sees
 * finished wiring and the requested progress. Tests then select chapters or change the record and
 * refresh, waiting a few frames before reading scroll positions. Chapter indexes count from zero
 * while the shown titles count from one, and the expected scroll offsets depend on the fixture's
 * sizes.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "menus/LevelUIController.h"
#include "menus/MenuChapterTab.h"
#include "menus/ZRMainMenu.h"

using engine::Node;
using engine::UiRect;

namespace {

// The map as the menu scene lays it out: a 600-unit window over a list of ten 120-unit buttons, and an
// 800-unit window over a row of six 200-unit chapter tabs.
class ChapterMap : public testing_support::MenuTest {
 protected:
  // The scroll limits in the tests come from these sizes: ten buttons make 1200 units in a 600
  // window, leaving 600, and six tabs make 1200 units in an 800 window, leaving 400.
  static constexpr float kButton = 120;
  static constexpr float kTab = 200;

  UiRect& Rect(Node* n, engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    UiRect& r = UiRect::Of(*n);
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
  }

  // Returns a map that has already started and run one frame. lastUnlocked is the campaign
  // progress and selected the level chosen for play; the two are independent, and several tests
  // set them apart deliberately.
  ZRMainMenu& MakeMap(int lastUnlocked, int selected) {
    MakeHolder();
    record().LastUnlockedLevel_Mode1 = lastUnlocked;
    record().currentSelectLevel = selected;
    Node* root = Make("CampaignTab");
    // Keeps the components from starting while their references are still being filled in. The
    // root is activated at the end of this method.
    root->SetActive(false);
    Rect(root, {1920, 1080});
    auto* map = root->AddComponent<ZRMainMenu>();
    // The fills run 0.05, 0.15 and so on up to 0.95. Level 17 is at position 6 of its chapter and
    // so gets 0.65.
    for (int i = 0; i < 10; ++i) map->levelProgess.push_back(0.05f + 0.1f * static_cast<float>(i));
    map->currentLevelFillbar = Make("Bar", root)->AddComponent<engine::Image>();
    map->lockOverlay = Make("LockOverlay", root);
    map->lockImage = Make("LockImage", root);
    map->chapterComplete = Make("ChapterComplete", root);
    map->lockInfo = Make("LockInfo", root)->AddComponent<engine::Label>();
    map->confetti = Make("Confetti", root);
    map->newAnim = Make("NewAnim", root);
    map->tapTobuild = Make("TapToBuild", root);
    map->tabImage = Make("TabButton", root)->AddComponent<engine::Image>();
    map->imageSprites = {engine::Sprite::Make("On", 100, 50), engine::Sprite::Make("Off", 100, 50)};
    // These marks start hidden, so finding one active later proves that the map showed it.
    for (Node* n : {map->lockOverlay.Get(), map->lockImage.Get(), map->chapterComplete.Get(),
                    &map->lockInfo->node(), map->confetti.Get(), map->newAnim.Get()}) {
      n->SetActive(false);
    }

    Node* list = Make("LevelScroll", root);
    Rect(list, {700, 600});
    map->scrollRect = list->AddComponent<engine::ScrollView>();
    Node* listContent = Make("Content", list);
    UiRect& content = Rect(listContent, {0, kButton * 10});
    // Anchors and pivot sit at the top edge, so the content's y is 0 at the top of the list and
    // grows to 600 as it scrolls down.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    map->content = &content;
    for (int j = 0; j < 10; ++j) {
      Node* b = Make("Level" + std::to_string(j + 1), listContent);
      // Positions are button centres: the seventh button, j = 6, lies at -60 - 720 = -780, which
      // puts its top edge 720 below the start of the list.
      UiRect& r = Rect(b, {600, kButton}, {0, -kButton * 0.5f - kButton * static_cast<float>(j)});
      r.anchorMin = r.anchorMax = {0.5f, 1};
      auto* level = b->AddComponent<LevelUIController>();
      level->targetImage = Make("Picture", b)->AddComponent<engine::Image>();
      level->levelNotificationImage = Make("State", b)->AddComponent<engine::Image>();
      // The order matters, as the map picks a state's sprite by its place in this list.
      level->levelNotificationSprite = {engine::Sprite::Make("Current", 64, 64), engine::Sprite::Make("Completed", 64, 64),
                                        engine::Sprite::Make("Locked", 64, 64)};
      level->chapterText = Make("Number", b)->AddComponent<engine::Label>();
      map->chapterLevels.emplace_back(level);
    }

    Node* row = Make("ChapterScroll", root);
    Rect(row, {800, 100});
    map->scrollRectChapter = row->AddComponent<engine::ScrollView>();
    Node* rowContent = Make("Content", row);
    UiRect& chapters = Rect(rowContent, {kTab * 6, 100});
    // Anchored at the left edge, so the row's x is 0 at the first tab and falls to -400 at the far
    // end.
    chapters.anchorMin = chapters.anchorMax = chapters.pivot = {0, 0.5f};
    map->contentChapter = &chapters;
    for (int c = 0; c < 6; ++c) {
      Node* t = Make("Chapter" + std::to_string(c + 1), rowContent);
      UiRect& r = Rect(t, {kTab, 100}, {kTab * 0.5f + kTab * static_cast<float>(c), 0});
      r.anchorMin = r.anchorMax = {0, 0.5f};
      auto* tab = t->AddComponent<MenuChapterTab>();
      tab->chapterBg = t->AddComponent<engine::Image>();
      tab->chapterSprites = {engine::Sprite::Make("Selected", 10, 10), engine::Sprite::Make("Normal", 10, 10)};
      tab->chapterText = Make("Text", t)->AddComponent<engine::Label>();
      // Each tab refers back to the map, and the map lists the tabs in chapter order, so a tab's
      // place in menuChapters is its chapter index.
      tab->chapterMenu = map;
      map->menuChapters.emplace_back(tab);
    }
    root->SetActive(true);
    Frames(1);
    return *map;
  }

  // Collects the ids in button order, so comparing the whole vector checks the sequence and the
  // count together.
  std::vector<int> LevelIds(const ZRMainMenu& map) {
    std::vector<int> ids;
    for (const auto& b : map.chapterLevels) ids.push_back(b->levelID);
    return ids;
  }
};

TEST_F(ChapterMap, ThePlayersChapterFollowsCampaignProgressInChaptersOfTen) {
  // Sixty levels make six chapters; progress past the last level stays on the last chapter.
  const std::pair<int, int> cases[] = {{1, 0}, {10, 0}, {11, 1}, {51, 5}, {60, 5}, {61, 5}, {95, 5}, {150, 5}};
  // One map serves all cases: SetBossTargetImage works the chapter out again from the record. The
  // expected values follow (last - 1) / 10 limited to 5, so 10 gives 0, 11 gives 1 and 61 stays at
  // 5.
  ZRMainMenu& map = MakeMap(1, 1);
  for (auto [last, chapter] : cases) {
    record().LastUnlockedLevel_Mode1 = last;
    map.SetBossTargetImage();
    EXPECT_EQ(map.currentChapter, chapter) << last;
  }
}

TEST_F(ChapterMap, OpensOnThePlayersChapterScrolledToItsLastUnlockedLevel) {
  ZRMainMenu& map = MakeMap(17, 17);
  EXPECT_EQ(map.currentChapter, 1);
  EXPECT_EQ(LevelIds(map), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 0.65f) << "entry 6 of the bar fills";
  EXPECT_EQ(map.menuChapters[1]->chapterText->text, "CHAPTER 2");
  // Green marks the player's own chapter, and another chapter's title stays white.
  EXPECT_EQ(map.menuChapters[1]->chapterText->color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(map.menuChapters[0]->chapterText->color, engine::Color::White());
  EXPECT_EQ(map.menuChapters[1]->chapterBg->spriteName(), "Selected");
  Frames(3);
  // Button 17 is the seventh: its top is 720 units down the list, limited to the 600 the list can scroll.
  EXPECT_FLOAT_EQ(map.content->anchoredPosition.y, 600.0f);
}

TEST_F(ChapterMap, AfterTheLastLevelTheMapOpensOnTheLastChapterComplete) {
  // The selected level 37 belongs to chapter index 3, so opening on index 5 shows that progress
  // decides the chapter and not the selection.
  ZRMainMenu& map = MakeMap(61, 37);
  EXPECT_EQ(map.currentChapter, 5);
  EXPECT_EQ(LevelIds(map), (std::vector<int>{51, 52, 53, 54, 55, 56, 57, 58, 59, 60}));
  EXPECT_EQ(map.menuChapters[5]->chapterBg->spriteName(), "Selected");
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 1.0f) << "the whole chapter is done";
  // Selecting the finished last chapter again must neither lock it nor take the full bar away.
  map.OnChapterSlected(5);
  EXPECT_FALSE(map.lockOverlay->activeSelf());
  EXPECT_FALSE(map.lockImage->activeSelf());
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 1.0f);
}

TEST_F(ChapterMap, EarlyPlacesInAChapterDoNotScrollTheList) {
  // Level 13 is the third button. Its top is 240 units down, inside the 600-unit window, so the
  // list stays at the top.
  ZRMainMenu& map = MakeMap(13, 13);
  Frames(3);
  EXPECT_FLOAT_EQ(map.content->anchoredPosition.y, 0.0f);
  record().LastUnlockedLevel_Mode1 = 16;  // 16 mod 10 = 6: the sixth button's top is 600 down
  // Shows the same chapter again so that the scroll is worked out from the changed progress.
  map.SetChaptersData(1);
  Frames(3);
  EXPECT_FLOAT_EQ(map.content->anchoredPosition.y, 600.0f);
}

TEST_F(ChapterMap, LaterChaptersScrollTheChapterRowToTheirTab) {
  // Level 41 opens chapter index 4, far enough along the row to need scrolling.
  ZRMainMenu& map = MakeMap(41, 41);
  Frames(3);
  // Tab 5 of 200 units at x 900..1100: 400 - 900 - 100, within -400..0.
  EXPECT_FLOAT_EQ(map.contentChapter->anchoredPosition.x, -400.0f);
  map.OnChapterSlected(0);
  Frames(3);
  EXPECT_FLOAT_EQ(map.contentChapter->anchoredPosition.x, -400.0f) << "the first chapters do not scroll back";
}

TEST_F(ChapterMap, ChaptersOtherThanThePlayersShowTheirLockOrCompletion) {
  ZRMainMenu& map = MakeMap(17, 17);
  // The three selections run on one map, later, earlier and own chapter, so each must also clear
  // the marks left by the one before. Index 3 starts at level 31, and the lock text names the
  // chapter before it by its shown number, 3.
  map.OnChapterSlected(3);
  EXPECT_EQ(map.menuChapters[3]->chapterText->text, "CHAPTER 4");
  EXPECT_TRUE(map.lockImage->activeSelf());
  EXPECT_TRUE(map.lockInfo->node().activeSelf());
  EXPECT_TRUE(map.lockOverlay->activeSelf());
  EXPECT_FALSE(map.chapterComplete->activeSelf());
  EXPECT_EQ(map.lockInfo->text, "Complete Chapter 3 To Unlock");
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 0.0f);
  EXPECT_EQ(LevelIds(map).front(), 31);

  // A finished chapter keeps the overlay but swaps the lock for the completion mark and fills the
  // bar.
  map.OnChapterSlected(0);
  EXPECT_TRUE(map.chapterComplete->activeSelf());
  EXPECT_FALSE(map.lockImage->activeSelf());
  EXPECT_TRUE(map.lockOverlay->activeSelf());
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 1.0f);

  map.OnChapterSlected(1);
  EXPECT_FALSE(map.lockOverlay->activeSelf());
  EXPECT_FALSE(map.chapterComplete->activeSelf());
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 0.65f);
}

TEST_F(ChapterMap, LevelButtonsShowTheirStateAgainstTheSelectedLevelOnly) {
  ZRMainMenu& map = MakeMap(40, 14);  // progress does not matter, the selected level does
  // Chapter index 1 holds levels 11 to 20, so entries 2, 3 and 4 are levels 13, 14 and 15, on
  // either side of the selected 14.
  map.OnChapterSlected(1);
  std::vector<std::string> states;
  for (const auto& b : map.chapterLevels) states.push_back(std::string(b->levelNotificationImage->spriteName()));
  EXPECT_EQ(states[2], "Completed");
  EXPECT_EQ(states[3], "Current");
  EXPECT_EQ(states[4], "Locked");
  EXPECT_EQ(map.chapterLevels[3]->chapterText->text, "14");
  EXPECT_EQ(map.chapterLevels[3]->targetImage->spriteName(), "Card14");

  map.SetChaptersData(6);  // beyond the level data: stand-in icons
  const std::string icon(map.chapterLevels[0]->targetImage->spriteName());
  // Either icon is accepted, so the test does not depend on which one is picked.
  EXPECT_TRUE(icon == "IconA" || icon == "IconB") << icon;
  EXPECT_EQ(map.chapterLevels[0]->levelNotificationImage->spriteName(), "Locked");
}

TEST_F(ChapterMap, ASelectedLevelBeyondTheCampaignBecomesOneFromThreeToFiftyNine) {
  // The replacement level is random, so the range is tried with forty seeds. A fixed seed per
  // round makes a failure repeatable.
  for (uint64_t seed = 0; seed < 40; ++seed) {
    // The old engine is destroyed before the new one is built. Assigning directly would have both
    // alive at once, because the new object is constructed first.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    // Seeded before MakeMap, since the level is drawn while the map starts and is written back
    // into the record.
    engine::Random::Seed(seed);
    MakeMap(1, 75);
    const int level = record().currentSelectLevel;
    EXPECT_GE(level, 3);
    EXPECT_LE(level, 59);
  }
}

TEST_F(ChapterMap, TheDinosaurWorldMarksShowFromTheTenthLevel) {
  ZRMainMenu& map = MakeMap(10, 10);
  EXPECT_TRUE(map.newAnim->activeSelf());
  EXPECT_FALSE(map.confetti->activeSelf());
  // The confetti comes a moment after the animation, so it is checked once as still hidden and
  // once after the delay.
  Seconds(0.3);
  EXPECT_TRUE(map.confetti->activeSelf());

  // Starts over with a fresh engine for the level below the threshold. From here on use early, as
  // map belongs to the engine just destroyed.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  ZRMainMenu& early = MakeMap(9, 9);
  // The same delay as above, so absent confetti cannot just mean that it was checked too soon.
  Seconds(0.3);
  EXPECT_FALSE(early.newAnim->activeSelf());
  EXPECT_FALSE(early.confetti->activeSelf());
}

TEST_F(ChapterMap, ShowingAndHidingTheTabSwapsItsPictureAndTheIslandEntry) {
  ZRMainMenu& map = MakeMap(1, 1);
  EXPECT_EQ(map.tabImage->spriteName(), "On");
  EXPECT_TRUE(map.tapTobuild->activeSelf());
  // Hiding the root does not change a child's own active flag, so the false flag below means that
  // the map switched the entry off itself.
  map.node().SetActive(false);
  EXPECT_EQ(map.tabImage->spriteName(), "Off");
  EXPECT_FALSE(map.tapTobuild->activeSelf());
}

// Progress 0 gives position 0 - 1 = -1, outside the ten fills. The map must still open on the
// first chapter with an empty bar, and log the position.
TEST_F(ChapterMap, ProgressBelowTheFirstLevelFillsNothingAndIsLogged) {
  ZRMainMenu& map = MakeMap(0, 1);
  EXPECT_EQ(map.currentChapter, 0);
  EXPECT_FLOAT_EQ(map.currentLevelFillbar->fillAmount(), 0.0f);
  EXPECT_TRUE(log_.Contains("no bar fill for position -1"));
}

TEST_F(ChapterMap, ItsPlayButtonGoesThroughTheMenuManager) {
  MakeMap(1, 4);
  ZRMainMenu& map = *engine::FindFirstOfType<ZRMainMenu>();
  // Without a manager the click only logs. The second click below succeeds, so the failed search
  // must not be remembered.
  map.OnPlayButton();
  EXPECT_TRUE(log_.Contains("no menu manager to start the level"));
  MainMenuManager& menu = MakeManager();
  map.OnPlayButton();
  // The level to play comes from the record's selected level, 4, and not from the progress of 1.
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);
  EXPECT_TRUE(menu.isSubMenuVisible);
  EXPECT_EQ(menu.currentSubMenu, SubMenuNames::LOADING);
}

}  // namespace
