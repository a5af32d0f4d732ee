/*
 * Fills the campaign map from the live player record: the player's chapter and bar fill come
 * first, then the tabs and level buttons are numbered for the chapter on view. SetUp runs this
 * once on the first frame, and choosing a tab repeats only the second part. currentChapter stays
 * the chapter of the player's progress whichever tab is chosen, and the lock marks and bar are
 * worked out by comparing against it. The snap methods scroll the two lists with short tweens.
 */
#include "menus/ZRMainMenu.h"

#include <algorithm>
#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "menus/LevelUIController.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuChapterTab.h"

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool value) {
  if (node) node->SetActive(value);
}

// Falls back to the scroll view's own rectangle when no viewport is assigned; null if there is no
// view or neither rectangle exists.
engine::UiRect* ViewportOf(const engine::Ref<engine::ScrollView>& view) {
  if (!view) return nullptr;
  if (view->viewport) return view->viewport.Get();
  return view->GetComponent<engine::UiRect>();
}

// Tweens the content's anchored position to `end` (the scroll of a snap).
void TweenContent(engine::UiRect& rect, engine::Vec2 end) {
  // The tween holds a handle, not the reference, so its getter and setter can tell when the
  // rectangle has been destroyed and then do nothing to it.
  engine::Ref<engine::UiRect> handle(&rect);
  engine::Tween::To<engine::Vec2>([handle] { return handle ? handle->anchoredPosition : engine::Vec2{}; },
                                  [handle](engine::Vec2 v) {
                                    if (handle) handle->anchoredPosition = v;
                                  },
                                  end, ZRMainMenu::kSnapSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetTarget(&rect.node());
}

}  // namespace

void ZRMainMenu::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnChapterSlected", &ZRMainMenu::OnChapterSlected);
  m.Add("OnPlayButton", &ZRMainMenu::OnPlayButton);
}

void ZRMainMenu::OnFirstFrame() { StartRoutine(SetUp()); }

engine::Routine ZRMainMenu::SetUp() {
  PlayerDataSerializeable* record = LevelUIController::playerData();
  if (!record) {
    engine::Log::Error("ZRMainMenu: no player data for the chapter map");
    co_return;
  }
  if (record->currentSelectLevel > MConstants::MAX_LEVELS) {
    record->currentSelectLevel = engine::Random::Int(3, MConstants::MAX_LEVELS);
  }
  // Must come before SetChaptersData, because it works out the currentChapter passed there.
  SetLevelDetailsData();
  SetChaptersData(currentChapter);
  const bool dinoWorldOpen = record->LastUnlockedLevel_Mode1 >= totalLevelsToUnlock;
  SetActive(newAnim, dinoWorldOpen);
  co_await engine::Seconds{0.25f};
  SetActive(confetti, dinoWorldOpen);
}

void ZRMainMenu::OnEnable() {
  if (tabImage && !imageSprites.empty()) {
    tabImage->sprite = imageSprites[0];
    tabImage->SetNativeSize();
  }
  SetActive(tapTobuild, true);
}

void ZRMainMenu::OnDisable() {
  if (tabImage && imageSprites.size() > 1) tabImage->sprite = imageSprites[1];
  SetActive(tapTobuild, false);
}

void ZRMainMenu::ShowBar(float fill) {
  if (currentLevelFillbar) currentLevelFillbar->SetFillAmount(fill);
}

// Subtracting 1 keeps a full last chapter from counting as the start of another: 60 levels would
// give 59 / 10 = 5, not 6.
int ZRMainMenu::LastChapter() { return std::max(0, (MConstants::MAX_LEVELS - 1) / kLevelsPerChapter); }

void ZRMainMenu::SetLevelDetailsData() {
  const PlayerDataSerializeable* record = LevelUIController::playerData();
  if (!record) return;
  // Position of the last unlocked level inside its chapter; progress below 1 has no position.
  const int position = (record->LastUnlockedLevel_Mode1 - 1) % kLevelsPerChapter;
  // Tested before the position, which wraps round: one level past the end of a full last chapter
  // has position 0 and would show the first fill of a chapter. Within the campaign, level 23 has
  // position 2.
  if (record->LastUnlockedLevel_Mode1 > MConstants::MAX_LEVELS) {
    currentChapterProgress = 1;  // past the last level: the last chapter is complete
  } else if (position >= 0 && position < static_cast<int>(levelProgess.size())) {
    currentChapterProgress = levelProgess[static_cast<size_t>(position)];
  } else {
    engine::Log::Error("ZRMainMenu: no bar fill for position ", position, " of a chapter");
    currentChapterProgress = 0;
  }
  ShowBar(currentChapterProgress);
  SetBossTargetImage();
}

void ZRMainMenu::SetBossTargetImage() {
  const PlayerDataSerializeable* record = LevelUIController::playerData();
  // Whole-number division gives the 0-based chapter: level 20 gives 19 / 10 = 1 and level 21 gives
  // 2. Progress 0 gives -1 / 10, which truncates to chapter 0.
  if (!record) return;
  // Progress past the last level stays on the last chapter: there is no chapter after it to open.
  currentChapter = std::min((record->LastUnlockedLevel_Mode1 - 1) / kLevelsPerChapter, LastChapter());
}

void ZRMainMenu::SetChaptersData(int chapterId) {
  const PlayerDataSerializeable* record = LevelUIController::playerData();
  if (!record) return;
  for (size_t i = 0; i < menuChapters.size(); ++i) {
    MenuChapterTab* tab = menuChapters[i].Get();
    if (!tab) continue;
    const int id = static_cast<int>(i);
    tab->chapterId = id;
    tab->SetChapterSprites(id == chapterId);
    // The first three tabs are shown without scrolling the row; from id 3 on, the chosen tab is
    // scrolled to.
    if (chapterId > 2 && id == chapterId) SnapToHorizonral(tab->GetComponent<engine::UiRect>());
  }
  // One line per drawing of the level list, not one per button.
  if (!chapterLevels.empty()) engine::Log::Info("Current Level", record->currentSelectLevel);
  const int progress = record->LastUnlockedLevel_Mode1;
  for (size_t j = 0; j < chapterLevels.size(); ++j) {
    LevelUIController* button = chapterLevels[j].Get();
    if (!button) continue;
    // The same buttons serve every chapter and are renumbered here: in chapter 2 the button at
    // index 4 becomes level 25.
    button->levelID = chapterId * kLevelsPerChapter + static_cast<int>(j) + 1;
    if (progress == button->levelID && progress % kLevelsPerChapter > 4) SnapTo(button->GetComponent<engine::UiRect>());
    button->RefreshState();
  }
}

void ZRMainMenu::OnChapterSlected(int id) {
  SetChaptersData(id);
  // The lock marks change only if all four references are set; the bar below is updated
  // regardless.
  if (lockOverlay && lockImage && chapterComplete && lockInfo) {
    lockImage->SetActive(currentChapter < id);
    lockInfo->node().SetActive(currentChapter < id);
    chapterComplete->SetActive(id < currentChapter);
    lockOverlay->SetActive(id != currentChapter);
    // The id counts from 0 and the text from 1, so the number names the chapter before the chosen
    // one: id 3, the fourth chapter, asks for Chapter 3.
    lockInfo->text = "Complete Chapter " + engine::ToText(id) + " To Unlock";
  }
  // The player's own chapter shows its stored fill, an earlier one a full bar and a later one an
  // empty bar.
  ShowBar(id == currentChapter ? currentChapterProgress : (id < currentChapter ? 1.0f : 0.0f));
}

void ZRMainMenu::OnPlayButton() {
  if (!MainMenuManager::Instance) {
    engine::Log::Error("ZRMainMenu: no menu manager to start the level");
    return;
  }
  MainMenuManager::Instance->OnPlayButton();
}

void ZRMainMenu::SnapTo(engine::UiRect* target) {
  engine::UiRect* viewport = ViewportOf(scrollRect);
  if (!target || !content || !viewport) return;
  // The layout is brought up to date first, since the sizes and positions read below would
  // otherwise be those from before any pending layout change.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content.Get());
  // A button 100 high at local y -650 gives -50 + 650 = 600. With content 1000 high in a viewport
  // of 600, the clamp then limits it to 400, so the list does not scroll past its end.
  float y = -(target->size().y * 0.5f) - target->localPosition().y;
  y = engine::Mathf::Clamp(y, 0.0f, content->size().y - viewport->size().y);
  TweenContent(*content, {content->anchoredPosition.x, y});
}

void ZRMainMenu::SnapToHorizonral(engine::UiRect* target) {
  engine::UiRect* viewport = ViewportOf(scrollRectChapter);
  if (!target || !contentChapter || !viewport) return;
  const float viewportWidth = viewport->size().x;
  // Moving the row left makes x negative. With a viewport 800 wide, a tab 200 wide at local x 900
  // gives 400 - 900 - 100 = -600; for a row 1200 wide the lower limit is 800 - 1200 = -400, so x
  // becomes -400.
  float x = viewportWidth * 0.5f - target->localPosition().x - target->size().x * 0.5f;
  x = engine::Mathf::Clamp(x, viewportWidth - contentChapter->size().x, 0.0f);
  TweenContent(*contentChapter, {x, contentChapter->anchoredPosition.y});
}
