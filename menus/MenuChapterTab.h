#pragma once
// One chapter tab of the campaign chapter map ("CHAPTER 3"); a tap shows that chapter's levels.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
class ZRMainMenu;

class MenuChapterTab : public engine::Component {
  ENGINE_COMPONENT(MenuChapterTab)
 public:
  int32_t chapterId = 0;                          ///< 0-based chapter (set by the map)
  engine::Ref<engine::Image> chapterBg;           ///< background
  std::vector<engine::SpriteRef> chapterSprites;  ///< [0] selected, [1] not selected
  engine::Ref<engine::Label> chapterText;         ///< "CHAPTER " + number
  engine::Ref<ZRMainMenu> chapterMenu;            ///< the owning map

  static void RegisterMethods(engine::MethodTable& m);

  /// The tab's button: the map shows this chapter.
  void OnChapterSlected();
  /// Redraws the tab as selected (green text, sprite 0) or not (white text, sprite 1).
  void SetChapterSprites(bool isSlected);
};
