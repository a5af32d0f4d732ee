// The menu scene "UIScene": the main menu canvas with its header, tab bar and tab panels (tab 0 the
// campaign chapter map of six chapters of ten levels, tab 1 the dinosaur world's level cards), the
// four full-screen menus, the sub-menu popups, the missions panel with its row template, and the menu
// manager that ties them together.
// A menu scene started on its own creates the missing holders from the templates named here.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/HuntingPlan.h"
#include "content/HuntingScenes.h"
#include "content/MenuScreens.h"
#include "content/MenuParts.h"
#include "content/RewardsContent.h"
#include "content/SceneParts.h"
#include "content/StartupScene.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "levels/ZRLevelDetails.h"
#include "menus/LevelUIController.h"
#include "menus/LevelUIItem.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuChapterTab.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/ZRMainMenu.h"
#include "menus/ZRMissionManager.h"
#include "menus/ZRMissionUIItem.h"
#include "services/ServicesBootstrap.h"
#include "content/PeripheryContent.h"
#include "content/PromoScreens.h"

namespace content {
namespace {

// Used as the registration key, as the root's name and in the missions panel's template lookup, so
// all three stay in step.
constexpr const char* kMissionRowTemplate = "MissionRow";
// Sets how many chapter tabs are built and how wide their scroll content is. The level buttons
// don't depend on it, because one set of ten serves all chapters.
constexpr int kChapters = 6;
constexpr float kChapterTabWidth = 220;
constexpr float kLevelButtonHeight = 120;

using engine::Node;
using engine::Vec2;

using menu::ButtonTo;
using menu::Element;
using menu::Picture;
using menu::Text;

// ---------------------------------------------------------------------------------------------
// Missions.

ZRMission Goal(MISSIONS kind, const char* text, int target, int reward, int reward2x) {
  // The target comes last in ZRMission but before the rewards in this helper's parameters; keep
  // the reordering when either side changes.
  return ZRMission{kind, text, reward, reward2x, target};
}

// Sets up three daily sets, the weekly and the special missions. A number in a text is typed
// separately from the target beside it, so change both together. In each row the second reward is
// four times the first, for example 500 and 2000.
void FillMissions(ZRMissionManager& m) {
  m.dailyMission1 = {Goal(MISSIONS::HUNT_ANIMALS, "Take down 10 enemies", 10, 500, 2000),
                     Goal(MISSIONS::HIT_BRAINS, "Land 5 head shots", 5, 500, 2000),
                     Goal(MISSIONS::WATCH_AD, "Watch 2 videos", 2, 300, 1200)};
  m.dailyMission2 = {Goal(MISSIONS::THROW_ARROWS, "Call 3 arrow strikes", 3, 500, 2000),
                     Goal(MISSIONS::HUNT_HEARTS, "Land 5 heart shots", 5, 600, 2400),
                     Goal(MISSIONS::PLAY_BOSS_LEVEL, "Play a boss level", 1, 400, 1600)};
  m.dailyMission3 = {Goal(MISSIONS::HUNT_DINOS, "Hunt 5 dinosaurs", 5, 700, 2800),
                     Goal(MISSIONS::HUNT_GOLDEN_RABBIT, "Hit a golden target", 1, 500, 2000),
                     Goal(MISSIONS::WATCH_MULTIPLE_ADS, "Watch 3 videos", 3, 400, 1600)};
  // The current daily list starts as the first set, so it has to be assigned after that set is
  // filled.
  m.dailyMission = m.dailyMission1;
  m.weeklyMission = {Goal(MISSIONS::COMPLETE_LEVELS, "Reach campaign level 20", 20, 2000, 8000),
                     Goal(MISSIONS::HUNT_ANIMALS, "Take down 100 enemies", 100, 2500, 10000),
                     Goal(MISSIONS::BUILD_ISLAND, "Complete an island", 1, 1500, 6000)};
  m.specialMission = {Goal(MISSIONS::UNLOCK_DINO, "Open the dinosaur world", 10, 3000, 12000),
                      Goal(MISSIONS::COMPLETE_LEVELS, "Reach the last campaign level", 60, 10000, 40000)};
  // One picture per mission kind, in enum order, so a MISSIONS value is the index of its sprite.
  for (int kind = 0; kind < kMissionKindCount; ++kind) {
    m.missionSprites.push_back(Picture("Mission_" + std::string(MissionName(static_cast<MISSIONS>(kind)))));
  }
}

// Builds one mission row as a template. The texts and the numbers "0/1", "500" and "2000" are
// placeholders, and the row component gets a reference to each part that changes with the mission.
void BuildMissionRow(Node& root) {
  root.name = kMissionRowTemplate;
  engine::UiRect::Of(root).sizeDelta = {900, 140};
  auto* row = root.AddComponent<ZRMissionUIItem>();
  Node* icon = Element(&root, "Icon", {100, 100}, {-380, 0});
  row->rewardImage = icon->AddComponent<engine::Image>();
  Node* fill = Element(&root, "Fill", {300, 20}, {-100, -40});
  auto* fillImage = fill->AddComponent<engine::Image>();
  // A filled image draws just a share of its width, which lets the bar show progress without being
  // resized.
  fillImage->type = engine::ImageType::Filled;
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  row->rewardFillImage = fillImage;
  row->rewardDisTex = Text(&root, "Description", "", {400, 50});
  row->rewardCounTex = Text(&root, "Count", "0/1", {120, 40});
  row->rewardAmountTex = Text(&root, "Reward", "500", {120, 40});
  row->reward2xAmountTex = Text(&root, "Reward2x", "2000", {120, 40});
  // Both claim buttons send their message to the row's own root, where ZRMissionUIItem sits, so
  // each copy of the row handles its own claims.
  row->getRewardBtn = ButtonTo(&root, "Claim", &root, "OnClaim", {}, {160, 70});
  row->get2XRewardBtn = ButtonTo(&root, "Claim2x", &root, "On2xClaim", {}, {160, 70});
  // The row also keeps the buttons' nodes, so the nodes must be taken after the buttons exist.
  row->rewardBtnTranform = &row->getRewardBtn->node();
  row->reward2xBtnTranform = &row->get2XRewardBtn->node();
  // Starts hidden, at the right-hand end of the row.
  row->collected = Element(&root, "Collected", {160, 70}, {350, 0}, false);
}

// Builds the missions button and the hidden panel it opens. The panel is found by its path, so
// renaming Canvas, Menus, MainMenu or MissionsPanel means changing the strings here as well.
void BuildMissionsPanel(Node* mainMenu, Node* manager, MainMenuManager& menu) {
  // The button can be made before the panel because it carries the panel's path and not a pointer
  // to it.
  Node* badgeButton =
      &ButtonTo(mainMenu, "MissionsButton", manager, "ShowSideMenu", std::string("Canvas/Menus/MainMenu/MissionsPanel"))
           ->node();
  Node* panel = Element(mainMenu, "MissionsPanel", {1000, 900}, {0, 0}, false);
  auto* missions = panel->AddComponent<ZRMissionManager>();
  FillMissions(*missions);
  // The badge hangs on the button, not on the panel, so it can be seen while the panel is closed.
  missions->missionCountText = Text(badgeButton, "Badge", "!", {40, 40});
  missions->dailMissiontime = Text(panel, "TimeLeft", "", {300, 50});
  // Three separate parents keep the daily, weekly and special rows apart; they are empty here, and
  // the rows come from the template set below.
  missions->dailyMissionRectTransform = Element(panel, "DailyList", {900, 420}, {0, 200});
  missions->weeklyMissionRectTransform = Element(panel, "WeeklyList", {900, 420}, {0, -100});
  missions->specialMissionRectTransform = Element(panel, "SpecialList", {900, 280}, {0, -350});
  missions->mItemTemplate = engine::Assets::Template(kMissionRowTemplate);
  missions->particle3d = Element(panel, "CoinEffect", {100, 100}, {0, 0}, false);
  missions->missionInfo = Element(panel, "Info", {400, 200}, {0, 0}, false);
  // Sends the same message and path as the button that opens the panel, so ShowSideMenu serves
  // both ways.
  ButtonTo(panel, "Close", manager, "ShowSideMenu", std::string("Canvas/Menus/MainMenu/MissionsPanel"));
  menu.zrMissionManager = missions;
}

// ---------------------------------------------------------------------------------------------
// The campaign chapter map (tab 0).

ZRMainMenu& BuildChapterMap(Node* tab, Node* tabButton) {
  // The map component goes on the tab node itself; the tab's play button later sends its message
  // to that same node and relies on this.
  auto* map = tab->AddComponent<ZRMainMenu>();
  // One fill value per level of a chapter, rising by a tenth: 0 for the first, 0.1 for the second
  // and 0.9 for the tenth.
  for (int i = 0; i < ZRMainMenu::kLevelsPerChapter; ++i) map->levelProgess.push_back(0.1f * static_cast<float>(i));
  // The button is used without a check, so the caller must pass a real one, and it needs its Image
  // already.
  map->tabImage = tabButton->GetComponent<engine::Image>();
  map->imageSprites = {Picture("Tab_Campaign_On"), Picture("Tab_Campaign_Off")};

  // A horizontal row of chapter tabs.
  Node* chapterScroll = Element(tab, "ChapterScroll", {1100, 120}, {0, 380});
  auto* chapterView = chapterScroll->AddComponent<engine::ScrollView>();
  chapterView->vertical = false;
  Node* chapterViewport = Element(chapterScroll, "Viewport", {1100, 120});
  // Six tabs of 220 make the content 1320 wide in a viewport of 1100, so the row can scroll by
  // 220.
  Node* chapterContent = Element(chapterViewport, "Content", {kChapterTabWidth * kChapters, 120});
  auto& chapterRect = engine::UiRect::Of(*chapterContent);
  // Anchor and pivot at the left edge make the content start with chapter 1 and extend to the
  // right; a centred pivot would hide part of both ends.
  chapterRect.anchorMin = chapterRect.anchorMax = {0, 0.5f};
  chapterRect.pivot = {0, 0.5f};
  chapterView->viewport = &engine::UiRect::Of(*chapterViewport);
  chapterView->content = &chapterRect;
  map->scrollRectChapter = chapterView;
  map->contentChapter = &chapterRect;
  for (int c = 0; c < kChapters; ++c) {
    // Each tab is centred in its 220-wide slot: the first at 110, the second at 330, the sixth at
    // 1210. A width of 200 leaves a gap of 20 between neighbours.
    Node* n = Element(chapterContent, "Chapter" + std::to_string(c + 1), {kChapterTabWidth - 20, 100},
                      {kChapterTabWidth * 0.5f + kChapterTabWidth * static_cast<float>(c), 0});
    auto& rect = engine::UiRect::Of(*n);
    // Measures the positions above from the content's left edge; without it they would count from
    // another anchor and the row would shift.
    rect.anchorMin = rect.anchorMax = {0, 0.5f};
    auto* chapter = n->AddComponent<MenuChapterTab>();
    // Chapters count from 0 here, though the label shows c + 1 and the level ids below start at 1.
    chapter->chapterId = c;
    chapter->chapterBg = n->AddComponent<engine::Image>();
    chapter->chapterSprites = {Picture("Chapter_Selected"), Picture("Chapter_Normal")};
    chapter->chapterText = Text(n, "Text", "CHAPTER " + std::to_string(c + 1), {180, 50});
    // The tab keeps a link to the map, and the map lists the tabs in chapter order, so the list
    // index equals chapterId.
    chapter->chapterMenu = map;
    n->AddComponent<engine::Button>()->AddBinding(n, "OnChapterSlected");
    map->menuChapters.emplace_back(chapter);
  }

  // A vertical list of the chapter's ten level buttons.
  Node* levelScroll = Element(tab, "LevelScroll", {700, 600}, {0, -20});
  auto* levelView = levelScroll->AddComponent<engine::ScrollView>();
  levelView->horizontal = false;
  Node* levelViewport = Element(levelScroll, "Viewport", {700, 600});
  // The width of 0 is relative: with the anchors below stretched from left to right, the content
  // is as wide as its viewport. Ten buttons of 120 make it 1200 high in a viewport of 600.
  Node* levelContent = Element(levelViewport, "Content", {0, kLevelButtonHeight * ZRMainMenu::kLevelsPerChapter});
  auto& levelRect = engine::UiRect::Of(*levelContent);
  levelRect.anchorMin = {0, 1};
  levelRect.anchorMax = {1, 1};
  // The pivot at the top edge keeps level 1 in view at the start and lets the list grow downwards.
  levelRect.pivot = {0.5f, 1};
  levelView->viewport = &engine::UiRect::Of(*levelViewport);
  levelView->content = &levelRect;
  map->scrollRect = levelView;
  map->content = &levelRect;
  // All ten buttons share these three sprites, in the order current, completed, locked.
  const std::vector<engine::SpriteRef> states = {Picture("Level_Current", 64, 64), Picture("Level_Completed", 64, 64),
                                                 Picture("Level_Locked", 64, 64)};
  // Builds one set of ten buttons, numbered 1 to 10 within a chapter, and not sixty; the campaign
  // level therefore depends on the chosen chapter too.
  for (int j = 0; j < ZRMainMenu::kLevelsPerChapter; ++j) {
    // Positions run down from the top edge: the first centre is at -60, the second at -180 and the
    // tenth at -1140. A height of 110 leaves a gap of 10.
    Node* n = Element(levelContent, "Level" + std::to_string(j + 1), {640, kLevelButtonHeight - 10},
                      {0, -kLevelButtonHeight * 0.5f - kLevelButtonHeight * static_cast<float>(j)});
    auto& rect = engine::UiRect::Of(*n);
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    auto* level = n->AddComponent<LevelUIController>();
    level->levelID = j + 1;
    // The picture sits at the left and the state mark at the right, each on its own child node so
    // that their sprites can differ.
    level->targetImage = Element(n, "Picture", {100, 100}, {-240, 0})->AddComponent<engine::Image>();
    level->levelNotificationImage = Element(n, "State", {64, 64}, {260, 0})->AddComponent<engine::Image>();
    level->levelNotificationSprite = states;
    level->chapterText = Text(n, "Number", std::to_string(j + 1), {100, 60});
    map->chapterLevels.emplace_back(level);
  }

  Node* bar = Element(tab, "ProgressBar", {700, 30}, {0, 320});
  // Filled from the left or right like the mission bar, so progress is a fill amount and not a
  // width.
  auto* fill = bar->AddComponent<engine::Image>();
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  map->currentLevelFillbar = fill;
  // The overlay has the size and place of the level list, so it covers the list exactly when
  // shown. Like the other effects here it starts hidden.
  map->lockOverlay = Element(tab, "LockOverlay", {700, 600}, {0, -20}, false);
  map->lockImage = Element(tab, "LockImage", {120, 120}, {0, 0}, false);
  map->chapterComplete = Element(tab, "ChapterComplete", {300, 120}, {0, 0}, false);
  map->lockInfo = Text(tab, "LockInfo", "", {500, 60});
  // The text helper is called without a visibility flag, so the node is switched off in a second
  // step.
  map->lockInfo->node().SetActive(false);
  map->confetti = Element(tab, "Confetti", {1920, 1080}, {0, 0}, false);
  map->newAnim = Element(tab, "NewAnim", {120, 60}, {0, 0}, false);
  return *map;
}

// ---------------------------------------------------------------------------------------------
// The dinosaur world: one card per dinosaur level, each with its environment scene.

void BuildDinoWorld(Node* tab, Node* tabButton) {
  // Builds a card per dinosaur level on the second tab. Unlike the chapter map it accepts a null
  // tabButton, and then leaves tabImage unset.
  auto* world = tab->AddComponent<ZRDinoWorld>();
  if (tabButton) world->tabImage = tabButton->GetComponent<engine::Image>();
  world->imageSprites = {Picture("DinoTabOn", 200, 80), Picture("DinoTabOff", 200, 80)};
  Node* cards = Element(tab, "Cards", {1800, 700});
  // The number of cards follows the hunting plan, so a new dinosaur level gets its card without a
  // change here, as long as the grid has room.
  const int count = HuntLevelCount(HuntSet::Dino);
  for (int n = 1; n <= count; ++n) {
    // Five columns 340 apart: card 1 is at -680, card 5 at 680, and card 6 starts again at -680.
    const float x = static_cast<float>((n - 1) % 5) * 340 - 680;
    // There are two rows, the first five cards above and the rest below, so the grid holds ten
    // cards; an eleventh would land on the place of the sixth.
    const float y = (n - 1) < 5 ? 170 : -170;
    Node* card = Element(cards, "Level_" + std::to_string(n), {320, 320}, {x, y});
    auto* item = card->AddComponent<LevelUIItem>();
    item->levelId = n;
    // The environment comes from the level number, and the location text is derived from it, so
    // the two can't disagree.
    item->levelDetails.levelEnv = DinoLevelEnv(n);
    item->levelDetails.laocation = std::string(LevelEnvName(item->levelDetails.levelEnv));
    item->targetImage = Element(card, "TargetImage", {128, 128})->AddComponent<engine::Image>();
    item->targetNameText = Text(card, "TargetName", "");
    // The buttons send their messages to the card itself, so each LevelUIItem handles its own
    // level and no number needs passing.
    item->btnPlay = ButtonTo(card, "PlayButton", card, "OnLevelClick");
    item->btnByAds = ButtonTo(card, "VideoButton", card, "OnByWathingAd");
    item->dinoLockInfo = Element(card, "LockInfo", {300, 80}, {0, 0}, false);
    // A child of the lock panel, so it is shown and hidden along with it; the panel must therefore
    // exist first.
    item->dinloLevelsLeft = Text(item->dinoLockInfo.Get(), "LevelsLeft", "");
  }
}

// ---------------------------------------------------------------------------------------------
// The scene.

void BuildUIScene(engine::Scene& scene) {
  // Builds the whole menu in dependency order: the manager node comes first because nearly all
  // buttons name it as their target, then the canvas and its menus, and last the screens added by
  // other builders.
  scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();

  // The manager stands outside the canvas, so hiding a menu doesn't disable it.
  Node* managerNode = scene.CreateNode("MainMenuManager");
  auto* menu = managerNode->AddComponent<MainMenuManager>();
  menu->adsManagerObject = engine::Assets::Template(ServicesBootstrap::kAdsTemplate);
  menu->playerDataControllerObject = engine::Assets::Template(kPlayerDataTemplate);
  menu->soundManagerTemplate = engine::Assets::Template(kSoundsTemplate);

  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::UiCanvas>();
  engine::UiRect::Of(*canvas);

  // Header: gold, settings, store, free gold, sound, links and the back button.
  Node* header = Element(canvas, "Header", {1920, 120}, {0, 480});
  Node* gold = Element(header, "Gold", {240, 60}, {-700, 0});
  // The same label goes to the counter, which animates the number, and to the manager, so both
  // write to one text.
  auto* goldText = gold->AddComponent<engine::Label>();
  goldText->text = "0";
  engine::AudioSource* coinSound = LoopingSound(*gold, "CoinCount", 0.5f);
  auto* counter = gold->AddComponent<NumberAnimatorScript>();
  counter->goldTextGui = goldText;
  counter->CoinSound = coinSound;
  menu->numberAnimatorScript = counter;
  menu->PlayerGoldText = goldText;
  ButtonTo(header, "Back", managerNode, "handleBackMenu");
  ButtonTo(header, "Settings", managerNode, "openSettings");
  ButtonTo(header, "Store", managerNode, "ShowStore");
  ButtonTo(header, "FreeGold", managerNode, "AdGold");
  ButtonTo(header, "RateUs", managerNode, "RateUs");
  ButtonTo(header, "Share", managerNode, "ShareGame");
  ButtonTo(header, "Youtube", managerNode, "YoutubeOpen");
  ButtonTo(header, "Facebook", managerNode, "FB");
  ButtonTo(header, "MoreGames", managerNode, "MoreGames");
  ButtonTo(header, "Leaderboard", managerNode, "ShowLeaderBoard");
  // A toggle, not a button, because sound is a lasting on or off state; its binding still goes to
  // the manager.
  Node* sound = Element(header, "Sound", {100, 80});
  sound->AddComponent<engine::Toggle>()->AddBinding(managerNode, "ToggleSound");

  // The four full-screen menus.
  Node* menus = Element(canvas, "Menus", {1920, 960}, {0, -60});
  // The main menu is the one full-screen menu that starts visible; the other three are created
  // hidden.
  Node* mainMenu = Element(menus, "MainMenu", {1920, 960});
  Node* modeSelect = Element(menus, "ModeSelectMenu", {1920, 960}, {0, 0}, false);
  ButtonTo(modeSelect, "Hunting", managerNode, "openGameModesMenu");
  Node* levelSelection = Element(menus, "LevelSelection", {1920, 960}, {0, 0}, false);
  ButtonTo(levelSelection, "Guns", managerNode, "ShowGunsPopUp");
  ButtonTo(levelSelection, "Play", managerNode, "ExtraCheckForGunsSecondreymenu");
  Node* gunMenu = Element(menus, "GunMenu", {1920, 960}, {0, 0}, false);
  // The list order is main menu, mode selection, level selection, guns. Code that picks a menu by
  // index depends on it, so add new menus at the end.
  for (Node* m : {mainMenu, modeSelect, levelSelection, gunMenu}) menu->menusList.emplace_back(m);

  // Main menu: tab bar, tab panels (tab 0 is the chapter map), mode buttons and the island entry.
  static constexpr const char* kTabs[] = {"Campaign", "Dino", "Armory", "StoreTab", "Trophies"};
  Node* tabBar = Element(mainMenu, "TabBar", {1920, 120}, {0, -420});
  Node* tabs = Element(mainMenu, "Tabs", {1920, 800}, {0, 40});
  Node* campaignButton = nullptr;
  // One index ties three things together: the name in kTabs, the number the button passes to
  // OnTabSelected and the panel's place in MainTabsList. Reordering the names moves all three.
  for (int i = 0; i < static_cast<int>(std::size(kTabs)); ++i) {
    engine::Button* b = ButtonTo(tabBar, kTabs[i], managerNode, "OnTabSelected", i);
    // The chapter map needs the campaign button's image for its on and off sprites, so the first
    // button is kept.
    if (i == 0) campaignButton = &b->node();
    // Only panel 0, the campaign, starts visible.
    menu->MainTabsList.emplace_back(Element(tabs, std::string(kTabs[i]) + "Tab", {1920, 800}, {0, 0}, i == 0));
  }
  // Has to follow the loop, which creates both the panel at index 1 and the button. The button is
  // looked up by the name in kTabs, so renaming "Dino" there would make this search miss.
  BuildDinoWorld(menu->MainTabsList[1].Get(), tabBar->Find("Dino"));
  Node* campaignTab = menu->MainTabsList[0].Get();
  ZRMainMenu& map = BuildChapterMap(campaignTab, campaignButton);
  // Aimed at the tab node and not the manager, because the ZRMainMenu that handles it was added
  // there by BuildChapterMap.
  ButtonTo(campaignTab, "PlayButton", campaignTab, "OnPlayButton", {}, {300, 100});
  // Belongs to the map component but hangs under the main menu, so switching tabs doesn't hide it
  // with the campaign panel.
  map.tapTobuild = Element(mainMenu, "TapToBuild", {200, 100}, {800, 300});

  Node* modes = Element(mainMenu, "Modes", {400, 600}, {-760, 0});
  ButtonTo(modes, "Hunting", managerNode, "ShowMaps");
  ButtonTo(modes, "Survival", managerNode, "StartSurvivalMode");
  ButtonTo(modes, "Expert", managerNode, "StartExpertMode");
  ButtonTo(modes, "UnderWater", managerNode, "StartUnderWaterMode");
  // The lock is itself a button: a tap on it asks for the lock information, while the Survival
  // button starts the mode.
  menu->survivalLockOverlay = &ButtonTo(modes, "SurvivalLock", managerNode, "ShowSurvivalLockInfo")->node();
  menu->survivalModeInfo = Element(modes, "SurvivalInfo", {400, 200}, {0, 0}, false);
  menu->expertModeInfo = Element(modes, "ExpertInfo", {400, 200}, {0, 0}, false);
  menu->underwaterModeInfo = Element(modes, "UnderWaterInfo", {400, 200}, {0, 0}, false);
  // The panel is built under MainMenu, which gives it the path that its buttons use.
  BuildMissionsPanel(mainMenu, managerNode, *menu);

  // The popups, one per SubMenuNames value, named after it; all hidden.
  Node* popups = Element(canvas, "Popups", {1920, 1080});
  // Popups are added in enum order, so a SubMenuNames value is also the index of its popup in
  // subMenusList; none may be skipped.
  for (int i = 0; i < kSubMenuCount; ++i) {
    const auto which = static_cast<SubMenuNames>(i);
    Node* popup = Element(popups, std::string(SubMenuName(which)), {900, 600}, {0, 0}, false);
    // No button here: the player can't dismiss the loading popup, so code has to close it.
    if (which == SubMenuNames::LOADING) {
      Text(popup, "Text", "Loading...");
    } else if (which == SubMenuNames::EXIT) {
      Text(popup, "Text", "Leave the game?");
      ButtonTo(popup, "Yes", managerNode, "ApplicationQuit");
      ButtonTo(popup, "No", managerNode, "CloseSubMenu");
    } else {
      // Other popups get at least a way out.
      ButtonTo(popup, "Close", managerNode, "CloseSubMenu");
    }
    menu->subMenusList.emplace_back(popup);
  }
  // Sits directly under the canvas, outside the popup list, so it is opened and closed by its path
  // through ShowSideMenu and not by CloseSubMenu.
  Node* noVideo = Element(canvas, "NoVideoPanel", {700, 400}, {0, 0}, false);
  Text(noVideo, "Text", "No video available right now. Try again later.");
  ButtonTo(noVideo, "Ok", managerNode, "ShowSideMenu", std::string("Canvas/NoVideoPanel"));
  menu->noVideoPopup = noVideo;

  BuildPromoScreens(*canvas, *mainMenu);
  AddMenuLoadingBar(*canvas);
  // The tutorial background and the click image are created active, unlike the popups; the click
  // image sits at the height of the tab bar's middle.
  menu->mainMenuTutorialBg = Element(canvas, "TutorialBg", {1920, 1080});
  menu->mainMenuClickImage = Element(canvas, "ClickImage", {120, 120}, {0, -420});
  // These two get the scene and the manager, so they come last, once the canvas, the menus and the
  // manager's lists are in place.
  BuildMenuScreens(scene, *menu);
  BuildMenuRewards(scene, *menu);
}

// Registers the scene under its name and the mission row under the key that BuildMissionsPanel
// looks up; without the second entry the panel would have no row to copy.
const SceneBuilder uiScene{"UIScene", &BuildUIScene};
const TemplateBuilder missionRow{kMissionRowTemplate, &BuildMissionRow};

}  // namespace
}  // namespace content
