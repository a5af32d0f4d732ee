#pragma once
// The level selection menu of every mode: it names the mode, pulls the mode's selected level back to the
// mode's level count, makes it the level played next and pages the level grid to it (four pages of 15
// in the campaign, two in the other modes). A campaign level can be tried for a rewarded video; the
// primary and secondary guns can be swapped; the challenge button plays the level in its scene.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Animation;
class Button;
class Image;
class Label;
class Node;
class ScrollView;
}  // namespace engine

class LevelSelectionMenuManager : public engine::Component {
  ENGINE_COMPONENT(LevelSelectionMenuManager)
 public:
  static constexpr const char* levelIn = "LevelsInAnimation";
  static constexpr const char* levelOut = "LevelsOutAnimation";
  /// Levels on one page of the grid.
  static constexpr int kLevelsPerPage = 15;
  /// Seconds from the challenge button to the scene load.
  static constexpr float kLoadDelay = 2.0f;

  /// The menu's manager: the last one created; absent once its scene is gone.
  static inline engine::Ref<LevelSelectionMenuManager> Instance;

  engine::Ref<engine::ScrollView> ScroolViewContant;  ///< the level grid's scroll view
  engine::Ref<engine::Animation> levelsPage1;
  engine::Ref<engine::Animation> levelsPage2;
  engine::Ref<engine::Animation> levelsPage3;
  engine::Ref<engine::Animation> levelsPage4;
  engine::Ref<engine::Button> arrowLeft;
  engine::Ref<engine::Button> arrowRight;
  int32_t _currentLevelsPage = 1;         ///< the page in view, 1 to 4
  engine::Ref<engine::Label> modeName;    ///< the mode's title
  engine::Ref<engine::Button> playBtn;    ///< the play button
  engine::Ref<engine::Node> gunCheckPanel;  ///< gun warning panel
  engine::Ref<engine::Image> warningMark;
  engine::SpriteRef tickMark;
  engine::Ref<engine::Node> clickImage;   ///< first-run hint
  /// The scene the challenge button loads: the scene the shown mode plays its level in, set on each
  /// showing (empty while there is none).
  std::string env;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// Title, clamp of the mode's selected level, the level played next, the grid's scroll and page.
  void OnEnable() override;

  void ArrowRightBtn();
  void ArrowLeftBtn();
  /// A rewarded video for campaign level `LevelId`; the level becomes the one played on success.
  void TryLevelButtonClik(int LevelId);
  /// The try video's end: only a success in the campaign changes anything.
  void OnTryLevel(bool isSuccess);
  /// Swaps the record's primary and secondary gun and saves.
  void SwitchToPrimary();
  /// Shows the loading popup and loads `env` 2 s later (one load per showing of the menu).
  void AcceptTheChallengeButton();

  /// The page a level number is shown on in `mode` (1 to 4 in the campaign, 1 or 2 elsewhere).
  static int PageOf(int level, bool campaign);
  /// The grid's vertical scroll position for a level number.
  static float ScrollOf(int level);

 private:
  void ShowPage(int page);
  void SetArrows(bool left, bool right);
  engine::Routine LoadAfterDelay(std::string scene);
  bool loading_ = false;
  bool tryPending_ = false;  // a try video is running; its end is taken once
};
