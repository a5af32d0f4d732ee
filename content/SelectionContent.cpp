// The menu scene's selection screens: the mode menu's cards with their locks and the mode-loading
// overlay; the level selection of every mode with its four pages of fifteen levels (a try-by-video
// button on each), page arrows, gun check, challenge and the hunting environment cards with their
// prices; the environment unlock and out-of-cash popups; and the settings popup.
#include <string>

#include "content/MenuScreens.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "menus/BlinkImage.h"
#include "menus/BlinkText.h"
#include "menus/CustomLoading.h"
#include "menus/EnviornmentSelectionMenu.h"
#include "menus/EnvironmentLockController.h"
#include "menus/EnvironmentPopupManager.h"
#include "menus/LevelSelectionMenuManager.h"
#include "menus/MainMenuCameraController.h"
#include "menus/MainMenuManager.h"
#include "menus/ModeScenes.h"
#include "menus/ModeSelectionMenu.h"
#include "menus/OnBack.h"
#include "menus/OutOfCashMenu.h"
#include "menus/PanelViewHandler.h"
#include "menus/SenstivityController.h"
#include "menus/SettingMenuManger.h"
#include "menus/StartMenuCtrl.h"
#include "menus/UITextTypeWriter.h"

namespace content {

using engine::Node;
using menu_parts::Button;
using menu_parts::Element;
using menu_parts::Find;
using menu_parts::Label;
using menu_parts::Picture;

namespace {

// Besides sizing the scroll content, this has to match the four levelsPage members listed in
// BuildLevelSelection. A larger value leaves null entries at the end of that array, and the loop
// there writes through each entry.
constexpr int kLevelPages = 4;
constexpr float kPageSeconds = 0.3f;

// Information shown over a locked card until its close button is tapped; its text types itself.
Node* LockInfo(Node* parent, const std::string& name, const std::string& text, Node* target, const char* hide) {
  // The panel starts hidden. A non-null `hide` names the method of `target` that the close button
  // calls. With null, `target` is not used and the close button goes to the menu manager instead.
  Node* info = Element(parent, name, {600, 300}, {0, 0}, false);
  Label(info, "Text", text, {560, 200})->node().AddComponent<UITextTypeWriter>();
  if (hide) {
    Button(info, "Close", target, hide);
  } else {
    // The argument is the panel's full scene path, for example
    // Canvas/Menus/ModeSelectMenu/FlyInfo. It is put together from `name` alone, so this branch
    // only suits panels placed directly under ModeSelectMenu.
    Button(info, "Close", parent->scene()->Find("MainMenuManager"), "ShowSideMenu",
           std::string("Canvas/Menus/ModeSelectMenu/") + name);
  }
  return info;
}

// One mode card: tapping it reports the choice and runs `method` of `target` with `arg`; a lock over it
// tells how to open it.
Node* ModeCard(Node* cards, const std::string& name, engine::Vec2 position, Node* modes, int id, Node* target,
               const std::string& method, engine::MethodArg arg = {}) {
  Node* card = Element(cards, name, {300, 400}, position);
  Label(card, "Title", name, {280, 60});
  // The button carries two bindings: SelectMode with the mode's id, registered first, and then the
  // call that opens the mode. Mode cards that take the loading route pass their id in both, and
  // the two must agree.
  engine::Button* play = Button(card, "PlayButton", modes, "SelectMode", id, {260, 90});
  play->AddBinding(target, method, std::move(arg));
  return card;
}

// The lock is itself a button as large as the card and is added after the play button, so it
// covers the whole card and a tap leads to `showInfo`. The node is returned so that
// ModeSelectionMenu can hold it as an overlay.
Node* CardLock(Node* card, Node* modes, const char* showInfo) {
  return &Button(card, "Lock", modes, showInfo, {}, {300, 400})->node();
}

// Both nodes are checked before anything is added, so a scene lacking either one gets no mode menu
// at all, and menu.customloading is left as it was.
void BuildModeMenu(engine::Scene& scene, MainMenuManager& menu, Node* managerNode) {
  Node* modeMenu = Find(scene, "Canvas/Menus/ModeSelectMenu");
  Node* canvas = Find(scene, "Canvas");
  if (!modeMenu || !canvas) return;
  auto* modes = modeMenu->AddComponent<ModeSelectionMenu>();
  modeMenu->AddComponent<OnBack>();

  // The overlay that covers the cards while a mode opens.
  Node* overlay = Element(canvas, "ModeLoading", {1920, 1080}, {0, 0}, false);
  Label(overlay, "Text", "Loading...");
  // The overlay hangs from the canvas rather than from the mode menu, so hiding the mode menu does
  // not hide it. It reaches the menu's state through modeSelection, and the manager reaches it
  // through customloading.
  auto* loading = overlay->AddComponent<CustomLoading>();
  loading->modeSelection = modes;
  menu.customloading = overlay;

  Node* cards = Element(modeMenu, "Cards", {1800, 800});
  // Ids do not follow the order on screen: Savanna, second from the left, is 3 and Desert, third,
  // is 2. The centres are 300 apart and the cards 300 wide, so six of them fill the 1800 of the
  // row exactly.
  ModeCard(cards, "Forest", {-750, 200}, modeMenu, 1, overlay, "OnModeLoading", 1);
  ModeCard(cards, "Savanna", {-450, 200}, modeMenu, 3, overlay, "OnModeLoading", 3);
  // Desert and Survival bypass the loading overlay: their second binding calls the manager with an
  // empty argument, so the mode is known only from the id given to SelectMode.
  Node* desert = ModeCard(cards, "Desert", {-150, 200}, modeMenu, 2, managerNode, "StartYellingMode");
  Node* flying = ModeCard(cards, "Flying", {150, 200}, modeMenu, 4, overlay, "OnModeLoading", 4);
  ModeCard(cards, "UnderWater", {450, 200}, modeMenu, 5, overlay, "OnModeLoading", 5);
  Node* survival = ModeCard(cards, "Survival", {750, 200}, modeMenu, 6, managerNode, "StartSurvivalMode");
  // The word "third" in the lock and info members belongs to the desert card, whose mode id is 2.
  // Do not read these names as ids when adding a mode.
  modes->lockOverlay = CardLock(survival, modeMenu, "showEndlessLockInfo");
  modes->thirdLockOverlay = CardLock(desert, modeMenu, "Show3rdModeLockedInfo");
  modes->flyLockOverlay = CardLock(flying, modeMenu, "ShowFlyModeLockedInfo");
  modes->endlessModeInfo = LockInfo(modeMenu, "EndlessInfo", "Complete campaign level 5 to unlock", modeMenu,
                                    "hideEndlessLockInfo");
  modes->thirdModeInfo =
      LockInfo(modeMenu, "ThirdInfo", "Complete savanna level 10 to unlock", modeMenu, "hideThirdLockInfo");
  // Null selects the closing route through the manager, unlike the two panels above, which are
  // closed by the mode menu's own methods.
  modes->flyModeInfo = LockInfo(modeMenu, "FlyInfo", "Complete desert level 10 to unlock", modeMenu, nullptr);
  modes->tutorialBg = Element(modeMenu, "TutorialBg", {1920, 1080}, {0, 0}, false);
  // The hint shares x = -750 with the Forest card, so it points at the first mode. Moving that
  // card means moving the hint too.
  Node* hand = Element(modeMenu, "ClickImage", {120, 120}, {-750, 0}, false);
  modes->clickImage = hand;
  hand->AddComponent<BlinkText>()->flashingText = Label(hand, "Tap", "TAP", {120, 60});
}

// A page of the level grid with its in and out clips.
engine::Animation* LevelPage(Node* content, int page) {
  Node* n = Element(content, "Page" + std::to_string(page), {1500, 600});
  auto* animation = n->AddComponent<engine::Animation>();
  // Nothing plays when a page becomes active. The clips are registered under the manager's own
  // name constants, so that it can start them by name when pages change.
  animation->playAutomatically = false;
  animation->AddClip(engine::AnimationClip::Make(LevelSelectionMenuManager::levelIn, kPageSeconds));
  animation->AddClip(engine::AnimationClip::Make(LevelSelectionMenuManager::levelOut, kPageSeconds));
  return animation;
}

void BuildEnvironmentCards(Node* levelMenu, MainMenuManager& menu) {
  Node* row = Element(levelMenu, "Environments", {1500, 260}, {0, -380});
  auto* environments = row->AddComponent<EnviornmentSelectionMenu>();
  environments->menuManger = &menu;
  // Indexed by id - 1, so the order must follow the ids: 1 forest, 2 desert, 3 savanna. If
  // kHuntingEnvironments grows, add a name as well, because entries left out are null pointers.
  static constexpr const char* kNames[kHuntingEnvironments] = {"FOREST", "DESERT", "SAVANNA"};
  for (int id = 1; id <= kHuntingEnvironments; ++id) {
    // Cards are centred on id 2: ids 1, 2 and 3 land at x = -460, 0 and 460, which leaves a gap of
    // 40 between cards 420 wide. The 2 is the middle of three and must change with the count.
    Node* card = Element(row, "Env_" + std::to_string(id), {420, 240}, {static_cast<float>(id - 2) * 460, 0});
    Label(card, "Name", kNames[id - 1], {400, 60});
    Button(card, "PlayButton", row, "SelectEnviornMent", id, {380, 120});
    auto* lock = card->AddComponent<EnvironmentLockController>();
    // This must be the same id that the play button passes to SelectEnviornMent, so that the lock
    // and the choice refer to one environment.
    lock->EnvironmentId = id;
    lock->lockOverLay = Element(card, "Lock", {420, 240});
    lock->priceText = Label(lock->lockOverLay.Get(), "Price", "", {200, 60});
  }
}

// Every button made here targets the LevelSelection node and names a method as text, so renaming a
// method of LevelSelectionMenuManager means changing the string here too.
void BuildLevelSelection(engine::Scene& scene, MainMenuManager& menu) {
  Node* levelMenu = Find(scene, "Canvas/Menus/LevelSelection");
  if (!levelMenu) return;
  auto* levels = levelMenu->AddComponent<LevelSelectionMenuManager>();
  levelMenu->AddComponent<OnBack>();
  levels->modeName = Label(levelMenu, "Title", "", {600, 80});

  Node* grid = Element(levelMenu, "Grid", {1500, 600}, {0, 40});
  auto* view = grid->AddComponent<engine::ScrollView>();
  view->horizontal = false;
  Node* viewport = Element(grid, "Viewport", {1500, 600});
  // The content is 600 high for each page, 2400 in all, behind a viewport 600 high, and the view
  // scrolls vertically only.
  Node* content = Element(viewport, "Content", {1500, 600 * kLevelPages});
  view->viewport = &engine::UiRect::Of(*viewport);
  view->content = &engine::UiRect::Of(*content);
  levels->ScroolViewContant = view;
  // Pointers to the manager's separate page members let the loop below fill them by index. Page p
  // goes to entry p - 1.
  engine::Ref<engine::Animation>* pages[kLevelPages] = {&levels->levelsPage1, &levels->levelsPage2,
                                                         &levels->levelsPage3, &levels->levelsPage4};
  constexpr int perPage = LevelSelectionMenuManager::kLevelsPerPage;
  for (int p = 1; p <= kLevelPages; ++p) {
    engine::Animation* page = LevelPage(content, p);
    *pages[p - 1] = page;
    for (int k = 0; k < perPage; ++k) {
      // Numbers run on across pages and start at 1. With fifteen levels a page, page 2 and k = 7
      // give 15 + 7 + 1 = 23, which is both the label and the argument of the try button.
      const int n = (p - 1) * perPage + k + 1;
      // Five levels to a row. For k = 7 the column is 2 and the row is 1, so x = 2 * 280 - 560 = 0
      // and y = 180 - 180 = 0. Fifteen levels make three rows, at 180, 0 and -180.
      Node* level = Element(&page->node(), "Level_" + std::to_string(n), {260, 160},
                            {static_cast<float>(k % 5) * 280 - 560, 180 - static_cast<float>(k / 5) * 180});
      Label(level, "Number", std::to_string(n), {100, 60});
      Button(level, "TryButton", levelMenu, "TryLevelButtonClik", n, {200, 60});
    }
  }
  levels->arrowLeft = Button(levelMenu, "ArrowLeft", levelMenu, "ArrowLeftBtn", {}, {100, 100});
  levels->arrowRight = Button(levelMenu, "ArrowRight", levelMenu, "ArrowRightBtn", {}, {100, 100});
  // The play button is not made here but looked up under the level menu. Without a "Play" node the
  // manager's playBtn stays unset.
  if (Node* play = levelMenu->Find("Play")) levels->playBtn = play->GetComponent<engine::Button>();
  Node* check = Element(levelMenu, "GunCheck", {500, 200}, {0, 0}, false);
  Label(check, "Text", "Your secondary gun suits this level better", {480, 100});
  Button(check, "SwitchButton", levelMenu, "SwitchToPrimary");
  levels->gunCheckPanel = check;
  levels->warningMark = Element(levelMenu, "WarningMark", {64, 64}, {300, 300})->AddComponent<engine::Image>();
  levels->tickMark = Picture("TickMark", 64, 64);
  Node* hint = Element(levelMenu, "ClickImage", {120, 120}, {0, -300}, false);
  // The blinking component sits on the hint and the picture it flashes on a child, so showing or
  // hiding the hint governs both.
  auto* blink = hint->AddComponent<BlinkImage>();
  blink->flashingText = Element(hint, "Hand", {120, 120})->AddComponent<engine::Image>();
  blink->isBlinkWithInterVal = true;
  levels->clickImage = hint;
  BuildEnvironmentCards(levelMenu, menu);
}

void BuildEnvironmentPopups(engine::Scene& scene) {
  // This row is made by BuildEnvironmentCards, so the level selection has to be built first. The
  // confirm button below sends UnlockEnviornment to it.
  Node* environments = Find(scene, "Canvas/Menus/LevelSelection/Environments");
  if (Node* unlock = Find(scene, "Canvas/Popups/ENV_UNLOCK_POPUP")) {
    Label(unlock, "Text", "Unlock this environment?", {600, 80});
    unlock->AddComponent<EnvironmentPopupManager>()->requiredCoins = Label(unlock, "Price", "", {200, 60});
    Button(unlock, "Confirm", environments, "UnlockEnviornment");
    unlock->AddComponent<PanelViewHandler>();
  }
  if (Node* cash = Find(scene, "Canvas/Popups/OUT_OF_CASH")) {
    Label(cash, "Text", "Not enough gold", {600, 80});
    auto* outOfCash = cash->AddComponent<OutOfCashMenu>();
    outOfCash->requiredCoins = Label(cash, "Required", "", {200, 60});
    outOfCash->totalCoins = Label(cash, "Total", "", {200, 60});
    outOfCash->LevelSelection = scene.Find("Canvas/Menus/LevelSelection");
  }
}

}  // namespace

// Order matters for the last two calls, since the environment popups look up a row the level
// selection creates. Each screen is looked up on its own, so one missing from the scene is skipped
// without stopping the rest.
void BuildSelectionScreens(engine::Scene& scene, MainMenuManager& menu) {
  Node* managerNode = &menu.node();
  if (Node* modes = Find(scene, "Canvas/Menus/MainMenu/Modes")) {
    Button(modes, "Campaign", managerNode, "StartMenuDrive");
  }
  if (Node* mainMenu = Find(scene, "Canvas/Menus/MainMenu")) {
    mainMenu->AddComponent<OnBack>();
    mainMenu->AddComponent<StartMenuCtrl>()->Smoke = Element(mainMenu, "Smoke", {1920, 300}, {0, -400}, false);
    if (Node* canvas = scene.Find("Canvas")) {
      // The camera controller is added only when the canvas node exists, because it is given that
      // node's UiCanvas at once.
      mainMenu->AddComponent<MainMenuCameraController>()->canvas = canvas->GetComponent<engine::UiCanvas>();
    }
  }
  if (Node* gunMenu = scene.Find("Canvas/Menus/GunMenu")) gunMenu->AddComponent<OnBack>();
  BuildModeMenu(scene, menu, managerNode);
  BuildLevelSelection(scene, menu);
  BuildEnvironmentPopups(scene);
}

void BuildSettings(engine::Scene& scene, MainMenuManager&) {
  Node* panel = Find(scene, "Canvas/Popups/SETTING_MENU");
  if (!panel) return;
  auto* settings = panel->AddComponent<SettingMenuManger>();
  Node* sound = Element(panel, "Sound", {200, 80}, {0, 150});
  settings->toggleSound = sound->AddComponent<engine::Toggle>();
  // Bindings name the panel node, which carries both SettingMenuManger and SenstivityController.
  // The toggles and the slider therefore share one target and differ only in the method name.
  settings->toggleSound->AddBinding(panel, "ToggleSound");
  settings->soundBg = Element(sound, "SoundOff", {200, 80}, {0, 0}, false)->AddComponent<engine::Image>();
  Node* quality = Element(panel, "Quality", {200, 80}, {0, 50});
  settings->toggleQuality = quality->AddComponent<engine::Toggle>();
  // The toggle is set to off silently and before its binding exists, so building the panel does
  // not run ToggleQuality.
  settings->toggleQuality->SetIsOnWithoutNotify(false);
  settings->toggleQuality->AddBinding(panel, "ToggleQuality");
  Node* dialog = Element(panel, "QualityDialog", {500, 200}, {0, 0}, false);
  Label(dialog, "Text", "Applying graphics quality...", {480, 80});
  settings->qualityDialog = dialog;
  // The warning is a child of the dialog, so it can be seen only while the dialog is active too.
  settings->highQualityWarning = Element(dialog, "HighQualityWarning", {480, 80}, {0, -60}, false);
  Label(settings->highQualityWarning.Get(), "Text", "High quality may heat up the device", {460, 60});

  auto* sensitivity = panel->AddComponent<SenstivityController>();
  Node* sliderNode = Element(panel, "Sensitivity", {400, 40}, {0, -60});
  auto* slider = sliderNode->AddComponent<engine::Slider>();
  // The range is set before the value, so 1.0 already lies within it. The lower end of 0.1 keeps
  // the slider from giving a sensitivity of zero.
  slider->SetRange(0.1f, 3.0f);
  // Set without notifying, so that building the menu does not count as the player changing the
  // sensitivity.
  slider->SetValueWithoutNotify(1.0f);
  slider->AddBinding(panel, "OnValueChanged");
  sensitivity->slr = slider;
}

}  // namespace content
