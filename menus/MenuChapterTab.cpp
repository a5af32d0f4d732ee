/*
 * Passes a tap, with the tab's chapter number, on to the chapter map, and redraws the tab in
 * whichever state the caller of SetChapterSprites names; the tab itself stores no selection.
 */
#include "menus/MenuChapterTab.h"

#include "engine/Color.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/ZRMainMenu.h"

void MenuChapterTab::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnChapterSlected", &MenuChapterTab::OnChapterSlected);
}

void MenuChapterTab::OnChapterSlected() {
  if (!chapterMenu) {
    engine::Log::Error("MenuChapterTab: no chapter map on ", node().name);
    return;
  }
  chapterMenu->OnChapterSlected(chapterId);
}

void MenuChapterTab::SetChapterSprites(bool isSlected) {
  const size_t index = isSlected ? 0 : 1;
  // With fewer than two sprites, an unselected tab keeps the background it has.
  if (chapterBg && index < chapterSprites.size()) chapterBg->sprite = chapterSprites[index];
  if (chapterText) {
    chapterText->color = isSlected ? engine::Color(0, 1, 0, 1) : engine::Color::White();
    chapterText->text = "CHAPTER " + engine::ToText(chapterId + 1);
  }
}
