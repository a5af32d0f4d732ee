#pragma once
// Tab 0 of the main menu, the campaign chapter map: a row of chapter tabs, the ten level buttons of the
// chosen chapter, the progress bar of the player's chapter, lock information for later chapters and
// the play button. Chapter c (from 0) holds levels 10c + 1 to 10c + 10.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
}  // namespace engine
class LevelUIController;
class MenuChapterTab;

class ZRMainMenu : public engine::Component {
  ENGINE_COMPONENT(ZRMainMenu)
 public:
  static constexpr int kLevelsPerChapter = 10;
  /// The chapter that holds the last campaign level: the player's chapter once the campaign is done.
  static int LastChapter();
  static constexpr float kSnapSeconds = 0.01f;  ///< scroll tween length

  std::vector<engine::Ref<LevelUIController>> chapterLevels;  ///< the level buttons of one chapter
  std::vector<engine::Ref<MenuChapterTab>> menuChapters;      ///< one tab per chapter
  int32_t currentChapter = 0;             ///< chapter of the player's campaign progress (0-based)
  float currentChapterProgress = 0;       ///< bar fill for that chapter, 0..1
  std::vector<float> levelProgess;        ///< bar fill per position inside a chapter (0..9)
  engine::Ref<engine::Image> currentLevelFillbar;  ///< the progress bar
  engine::Ref<engine::Node> lockOverlay;       ///< over a chapter other than the player's
  engine::Ref<engine::Node> lockImage;         ///< on a later chapter
  engine::Ref<engine::Node> chapterComplete;   ///< on an earlier chapter
  engine::Ref<engine::Label> lockInfo;         ///< "Complete Chapter N To Unlock"
  engine::Ref<engine::Image> tabImage;         ///< the tab bar's picture of this tab
  std::vector<engine::SpriteRef> imageSprites;  ///< [0] while the tab is shown, [1] while hidden
  engine::Ref<engine::Node> tapTobuild;        ///< the island entry, shown with this tab
  engine::Ref<engine::Node> confetti;          ///< shown once the dinosaur world is open
  engine::Ref<engine::Node> newAnim;           ///< shown once the dinosaur world is open
  int32_t totalLevelsToUnlock = 10;            ///< campaign levels that open the dinosaur world
  engine::Ref<engine::ScrollView> scrollRect;  ///< vertical level list
  engine::Ref<engine::UiRect> content;         ///< its content
  engine::Ref<engine::ScrollView> scrollRectChapter;  ///< horizontal chapter row
  engine::Ref<engine::UiRect> contentChapter;         ///< its content

  static void RegisterMethods(engine::MethodTable& m);

  /// Sets the map up from the live record (a selected level beyond the campaign becomes a random one
  /// from 3 to 59, not saved), then shows the dinosaur-world marks.
  void OnFirstFrame() override;
  /// Tab shown: its picture and the island entry.
  void OnEnable() override;
  /// Tab hidden.
  void OnDisable() override;

  /// Shows chapter `id` with its lock state and bar.
  void OnChapterSlected(int id);
  /// Starts the selected campaign level through the menu manager.
  void OnPlayButton();
  /// Numbers the tabs and level buttons for chapter `chapterId` and redraws them.
  void SetChaptersData(int chapterId);
  /// Bar fill and the player's chapter from the campaign progress.
  void SetLevelDetailsData();
  /// `currentChapter` from the campaign progress.
  void SetBossTargetImage();
  /// Scrolls the level list so `target` is at the top.
  void SnapTo(engine::UiRect* target);
  /// Scrolls the chapter row to `target`.
  void SnapToHorizonral(engine::UiRect* target);

 private:
  engine::Routine SetUp();
  void ShowBar(float fill);
};
