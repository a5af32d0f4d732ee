// The menu scene's rewards, added to "UIScene" after its menus are built.
//
//   Canvas/DailyReward              the seven-day popup (opens by itself when a day is ready):
//                                   Cards/Day1..Day7, ClaimButton, VideoButton (doubled), CloseButton
//   Canvas/Menus/MainMenu/Chest     the timed chest (ready: tap to open); Canvas/ChestDialog/OkButton
//   Canvas/Menus/MainMenu/KillReward  the kill goal panel: ClaimButton
//   .../Tabs/TrophiesTab            the trophy tab: Scroll/Content/Acquired and Locked
//   .../Tabs/StoreTabTab            the store tab: FreeGoldButton
//   Canvas/Popups/<name>            CONGRATS_POPUP/OkButton, FREE_GOLD_POPUP/WatchButton,
//                                   STOREPANEL/FreeGoldButton, REMOVEADS_POPUP/OkButton,
//                                   LEVEL_UP/OkButton, CAR_UNLOCK_POPUP/Price
//   Canvas/RatePrompt               the two-step rate prompt (Canvas/Header/Feedback opens it)
//   Canvas/Menus/MainMenu/TapToBuild/Main/BuildButton   the island game, from campaign level 3
#include "content/RewardsContent.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/MenuParts.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "menus/CarUnlockPopupMenu.h"
#include "menus/CongratsPopup.h"
#include "menus/LevelUpMenuManager.h"
#include "menus/MainMenuManager.h"
#include "menus/RateUIMenuManager.h"
#include "menus/RewardManager.h"
#include "menus/Store.h"
#include "menus/StoreCongrats.h"
#include "menus/ZRDailyRewardUIItem.h"
#include "menus/ZRIslandUIController.h"
#include "menus/ZRRewardManager.h"
#include "menus/ZRTrophieItem.h"
#include "menus/ZRTrophieManager.h"
#include "menus/ZrDailyRewardManager.h"
#include "services/MyNotificationManager.h"

namespace content {
namespace {

using engine::Node;
using engine::Vec2;

constexpr const char* kTrophyCardTemplate = "TrophyCard";
// 14400 seconds, used both for the chest's wait and for the reminder's delay, so the two stay
// equal.
constexpr float kChestSeconds = 4 * 3600;  // a chest every four hours

// The seven days: gold, with a top on day 3, a bottom on day 5 and the big prize on day 7.
struct Day {
  // Base amount; the card's doubled value is worked out from it, so day 4 pays 250 or 500.
  float gold;
  DAILY_REWARD_TYPE type;
  // Handed to the card as its CharacterID; the gold days leave it at 0.
  int32_t item;
};
// BuildDailyReward reads exactly seven entries by index, so the table must not get shorter than
// its loop.
constexpr Day kDays[] = {
    {100, DAILY_REWARD_TYPE::GOLD, 0},  {150, DAILY_REWARD_TYPE::GOLD, 0},  {100, DAILY_REWARD_TYPE::SHIRT, 1},
    {250, DAILY_REWARD_TYPE::GOLD, 0},  {100, DAILY_REWARD_TYPE::PANT, 2},  {400, DAILY_REWARD_TYPE::GOLD, 0},
    {500, DAILY_REWARD_TYPE::MEGA_REWARD, 3},
};

// Kill goals, paid in this order: the kinds of the first chapters first.
struct Goal {
  // A kind may appear more than once with a different count, as GANSTER1 does with 10 and 40.
  ENEMY_AI kind;
  int32_t kills;
  const char* text;
};
const Goal kGoals[] = {
    {ENEMY_AI::GANSTER1, 10, "Take down 10 street thugs"},  {ENEMY_AI::GANSTER2, 10, "Take down 10 gunmen"},
    {ENEMY_AI::BOSS_GANGSTER1, 1, "Defeat the first boss"},  {ENEMY_AI::GANSTER1, 40, "Take down 40 street thugs"},
    {ENEMY_AI::GANSTER3, 15, "Take down 15 enforcers"},      {ENEMY_AI::FEMALE_GANGSTER, 10, "Take down 10 assassins"},
    {ENEMY_AI::GANSTER4, 20, "Take down 20 raiders"},        {ENEMY_AI::BOSS_GANGSTER2, 1, "Defeat the second boss"},
};

using menu::ButtonTo;
using menu::Element;
using menu::Picture;
using menu::Text;

// For nodes the menu cannot do without: it logs the missing path and still returns null, so the
// caller has to test the result. Optional nodes are looked up with scene.Find instead and are
// skipped without a message.
Node* Required(engine::Scene& scene, const char* path) {
  Node* n = scene.Find(path);
  if (!n) engine::Log::Error("Menu rewards: the menu scene has no '", path, "'");
  return n;
}

// Puts the manager on the popup node itself, which starts hidden, and links both ways: each card
// knows the manager, and the manager lists the cards in day order. The claim, video and close
// buttons all call methods on the popup node, because that is where the manager sits.
void BuildDailyReward(Node* canvas, MainMenuManager& menu) {
  Node* popup = Element(canvas, "DailyReward", {1600, 800}, {0, 0}, false);
  auto* manager = popup->AddComponent<ZrDailyRewardManager>();
  manager->dailyRewardPopup = popup;
  Node* cards = Element(popup, "Cards", {1500, 400}, {0, 80});
  // Made once, in the order ready, waiting, claimed, and assigned to all seven cards.
  const std::vector<engine::SpriteRef> states = {Picture("Daily_Ready"), Picture("Daily_Waiting"), Picture("Daily_Claimed")};
  for (int i = 0; i < 7; ++i) {
    // Cards are 200 wide at a pitch of 210, which leaves gaps of 10. Day 1 is at -630, day 4 at 0
    // and day 7 at 630, so the row is centred and its 1460 units fit the 1500 wide holder.
    Node* n = Element(cards, "Day" + std::to_string(i + 1), {200, 300}, {-630 + 210 * static_cast<float>(i), 0});
    auto* card = n->AddComponent<ZRDailyRewardUIItem>();
    card->dayNumber = i + 1;
    card->RewardValue = kDays[i].gold;
    card->Reward2xValue = 2 * kDays[i].gold;
    card->itemRewardType = kDays[i].type;
    card->CharacterID = kDays[i].item;
    card->Icon = Element(n, "Icon", {120, 120})->AddComponent<engine::Image>();
    card->buttonSprites = states;
    card->dayText = Text(n, "Day", "Day " + std::to_string(i + 1), {180, 50});
    // Only the seventh card has fixed text; the others start empty.
    card->rewardText = Text(n, "Reward", i == 6 ? "MEGA REWARD" : "", {180, 50});
    // The claimed and unclaimed marks share one spot and start in opposite states, so they have to
    // be switched as a pair or they overlap.
    card->claimed = Element(n, "Claimed", {180, 50}, {0, -120}, false);
    card->notClaimed = Element(n, "NotClaimed", {180, 50}, {0, -120});
    card->rewardBtnTranform = n;
    card->zrDailyRewardManager = manager;
    manager->dailyRewardItems.emplace_back(card);
  }
  manager->btnClaim = ButtonTo(popup, "ClaimButton", popup, "OnClaimReward", {}, {260, 90});
  // Both claim buttons start locked, so a tap does nothing until other code makes them
  // interactable.
  manager->btnClaim->interactable = false;
  manager->btnVideoClaim = ButtonTo(popup, "VideoButton", popup, "On2xClaim", {}, {260, 90});
  manager->btnVideoClaim->interactable = false;
  ButtonTo(popup, "CloseButton", popup, "DeActivatePopup", {}, {100, 100});
  manager->particle3d = Element(popup, "CoinEffect", {100, 100}, {0, 0}, false);
  // The menu receives the popup's node, not the manager component.
  menu.zrDailyRewardManager = popup;
}

// Spreads the chest over three places: the button with its RewardManager on the main menu, the
// dialog and confetti directly under the canvas, and the reminder on a node of its own. The dialog
// and confetti are therefore not children of the chest, and the RewardManager reaches them through
// the pointers set here.
void BuildChest(Node* canvas, Node* mainMenu) {
  Node* chestNode = Element(mainMenu, "Chest", {200, 200}, {760, -250});
  auto* chest = chestNode->AddComponent<RewardManager>();
  chest->nextRewardTime = kChestSeconds;
  chestNode->AddComponent<engine::Image>();
  auto* button = chestNode->AddComponent<engine::Button>();
  // The chest node is both the button and the owner of the RewardManager, so it is its own target.
  button->AddBinding(chestNode, "RewardButtonClick");
  chest->rewardButton = button;
  auto* anim = chestNode->AddComponent<engine::Animation>();
  // Nothing shakes on its own: the clip is only selected and added here, and has to be played by
  // code.
  anim->playAutomatically = false;
  anim->clip = "ChestShake";
  // The name has to equal `anim->clip` above, since that is how the default clip is chosen.
  anim->AddClip(engine::AnimationClip::Make("ChestShake", 1.0f, true));
  chest->chestAnim = anim;
  chest->sparkleParticle = Element(chestNode, "Sparkle", {200, 200}, {0, 0}, false);
  chest->rewardTimer = Text(chestNode, "Timer", "", {240, 50});

  // Created through the scene and not under the canvas, so hiding a menu does not switch the
  // reminder off.
  Node* reminderNode = canvas->scene()->CreateNode("NotificationManager");
  auto* reminder = reminderNode->AddComponent<MyNotificationManager>();
  reminder->Title = "Your chest is ready!";
  reminder->Description = "Come back and open it for free gold.";

  Node* dialog = Element(canvas, "ChestDialog", {800, 600}, {0, 0}, false);
  chest->rewardDialog = dialog;
  chest->rewardGoldText = Text(dialog, "Gold", "0");
  // The handler is on the chest node, so the button in the dialog targets that node and not the
  // dialog.
  Node* ok = &ButtonTo(dialog, "OkButton", chestNode, "RewardDialogOkButton")->node();
  // The reminder comes when the next chest is ready.
  ok->GetComponent<engine::Button>()->AddBinding(reminderNode, "ShowNotification", kChestSeconds);
  // The button is hidden separately from its dialog. Showing the dialog alone does not reveal it;
  // it must be activated through `rewardDialogOkButton` as well.
  ok->SetActive(false);
  chest->rewardDialogOkButton = ok;
  chest->confettiParticle = Element(canvas, "ChestConfetti", {1920, 1080}, {0, 0}, false);
}

// Copies the goal table in order into the manager's list, then builds the one panel whose
// pictures, bar and texts serve whichever goal is current. A new goal therefore needs only a new
// table row, not new nodes.
void BuildKillRewards(Node* mainMenu) {
  Node* panel = Element(mainMenu, "KillReward", {500, 220}, {760, 100});
  auto* rewards = panel->AddComponent<ZRRewardManager>();
  for (const Goal& g : kGoals) {
    // Every goal shows the same gold picture; the kind, the count and the text are what differ.
    rewards->rewardDetails.push_back({g.kind, g.kills, false, Picture("Gold_300"), g.text});
  }
  rewards->targetImage = Element(panel, "Target", {100, 100}, {-180, 0})->AddComponent<engine::Image>();
  rewards->rewardImage = Element(panel, "Reward", {100, 100}, {180, 0})->AddComponent<engine::Image>();
  auto* bar = Element(panel, "Progress", {300, 20}, {0, -60})->AddComponent<engine::Image>();
  // A filled image draws only a share of itself, which lets one fraction show the progress without
  // resizing the node.
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  rewards->progressBar = bar;
  rewards->detailsText = Text(panel, "Details", "", {300, 50});
  rewards->countText = Text(panel, "Count", "", {120, 40});
  // `claimObject` is this hidden holder and not the button inside it, so activating the holder
  // brings up the whole claim part.
  Node* claim = Element(panel, "Claim", {200, 80}, {0, -100}, false);
  ButtonTo(claim, "ClaimButton", panel, "OnClaim");
  rewards->claimObject = claim;
  rewards->rewardParticle = Element(panel, "Coins", {100, 100}, {0, 0}, false);
}

// Fills the template from which the trophy tab's cards come. BuildTrophies fetches it by the same
// key, so the name, the registration and the lookup all go through kTrophyCardTemplate.
void BuildTrophyCard(Node& root) {
  root.name = kTrophyCardTemplate;
  engine::UiRect::Of(root).sizeDelta = {260, 320};
  auto* card = root.AddComponent<ZRTrophieItem>();
  card->bgImage = root.AddComponent<engine::Image>();
  card->targetImage = Element(&root, "Target", {160, 160}, {0, 40})->AddComponent<engine::Image>();
  card->detailsText = Text(&root, "Details", "", {240, 50});
  Node* unlocked = Element(&root, "Unlocked", {240, 60}, {0, -120}, false);
  card->unlockedDetails = unlocked;
  // A child of the hidden Unlocked node, so the level text appears only together with it.
  card->unlockLevelText = Text(unlocked, "Level", "", {240, 50});
}

// Prepares the tab for its manager: the card template, the two holders for acquired and locked
// trophies, and one detail record per enemy kind. No cards are made here. A null `tabButton` only
// leaves `tabImage` unset.
void BuildTrophies(Node* tab, Node* tabButton) {
  auto* trophies = tab->AddComponent<ZRTrophieManager>();
  trophies->trophieItemTemplate = engine::Assets::Template(kTrophyCardTemplate);
  Node* content = Element(Element(tab, "Scroll", {1800, 700}), "Content", {1800, 700});
  trophies->scrollViewContent = content;
  // Each holder is 340 high and they stand 360 apart, at 180 and -180, so the two rows keep a gap
  // of 20 and fit the 700 high content.
  trophies->acquiredTrophieTransform = Element(content, "Acquired", {1800, 340}, {0, 180});
  trophies->acquiredNotTrophieTransform = Element(content, "Locked", {1800, 340}, {0, -180});
  trophies->bgImageSprites = {Picture("TrophyBg_Gold"), Picture("TrophyBg_Silver"), Picture("TrophyBg_Bronze")};
  if (tabButton) trophies->tabImage = tabButton->GetComponent<engine::Image>();
  trophies->imageSprites = {Picture("Tab_Trophies_On", 200, 80), Picture("Tab_Trophies_Off", 200, 80)};
  // One trophy per kind, at the level where the campaign first sends it.
  for (int kind = 0; kind < kEnemyKindCount; ++kind) {
    const auto k = static_cast<ENEMY_AI>(kind);
    const std::string_view name = EnemyKindName(k);
    // Bosses are recognised by name alone, and the next line reads the name's last character as a
    // digit, so a boss kind's name has to end in one.
    const bool boss = name.starts_with("BOSS");
    // A boss name ending in 2 gives level 20. Other kinds go by their number: kinds 0 to 2 give
    // level 1, kinds 3 and 4 give 11, kinds 5 and 6 give 21. Reordering ENEMY_AI therefore moves
    // the trophies to other levels.
    const int level = boss ? 10 * (name.back() - '0') : 1 + 10 * std::max(0, (kind - 1) / 2);
    // The cap holds late kinds at level 60, for example a kind whose formula gives 71.
    trophies->zrTrophieDetails.push_back({k, "Deer", std::min(level, 60), {}});
  }
}

// Adds the Store to the tab and then fills whichever popups the scene has; a popup that is not
// found is skipped and the rest are still wired. The `managerNode` is the main menu manager's
// node, which takes the CloseSubMenu calls.
void BuildStore(Node* tab, Node* tabButton, engine::Scene& scene, Node* managerNode) {
  auto* store = tab->AddComponent<Store>();
  if (tabButton) store->tabImage = tabButton->GetComponent<engine::Image>();
  store->imageSprites = {Picture("Tab_Store_On", 200, 80), Picture("Tab_Store_Off", 200, 80)};
  ButtonTo(tab, "FreeGoldButton", tab, "OnFreeGold", {}, {320, 120});

  // Builds the path from the enum's name, so a popup node must be called exactly what SubMenuName
  // returns.
  const auto popup = [&](SubMenuNames which) { return scene.Find("Canvas/Popups/" + std::string(SubMenuName(which))); };
  if (Node* congrats = popup(SubMenuNames::CONGRATS_POPUP)) {
    auto* pay = congrats->AddComponent<CongratsPopup>();
    pay->requiredCoins = Text(congrats, "Amount", "50");
    // One tap has two bindings on different nodes: the popup gives the reward and the menu manager
    // closes the popup.
    ButtonTo(congrats, "OkButton", congrats, "giveReward")->AddBinding(managerNode, "CloseSubMenu");
  }
  // The free gold buttons in the popups target the tab, since the Store component with OnFreeGold
  // is there.
  if (Node* freeGold = popup(SubMenuNames::FREE_GOLD_POPUP)) ButtonTo(freeGold, "WatchButton", tab, "OnFreeGold");
  if (Node* panel = popup(SubMenuNames::STOREPANEL)) ButtonTo(panel, "FreeGoldButton", tab, "OnFreeGold");
  if (Node* removeAds = popup(SubMenuNames::REMOVEADS_POPUP)) {
    auto* set = removeAds->AddComponent<StoreCongrats>();
    set->rewardId = 2;
    Text(removeAds, "Text", "Watch a video for the Night Ops outfit and 1000 gold!", {800, 60});
    ButtonTo(removeAds, "OkButton", removeAds, "OkRemoveAdsPopuButton");
  }
  // Wired like the congratulations popup, with its own giveReward on the popup node and the
  // closing left to the manager.
  if (Node* levelUp = popup(SubMenuNames::LEVEL_UP)) {
    auto* rank = levelUp->AddComponent<LevelUpMenuManager>();
    rank->requiredCoins = Text(levelUp, "Amount", "50");
    rank->rankText = Text(levelUp, "Rank", "2");
    ButtonTo(levelUp, "OkButton", levelUp, "giveReward")->AddBinding(managerNode, "CloseSubMenu");
  }
  if (Node* gunPrice = popup(SubMenuNames::CAR_UNLOCK_POPUP)) {
    gunPrice->AddComponent<CarUnlockPopupMenu>()->requiredCoins = Text(gunPrice, "Price", "0");
  }
}

// Builds two steps inside one hidden prompt. Only the first is active, so opening the prompt shows
// the question, and the component switches steps through UI1 and UI2. All the step buttons call
// the prompt node, where that component sits.
void BuildRatePrompt(Node* canvas, Node* header, Node* managerNode) {
  Node* prompt = Element(canvas, "RatePrompt", {800, 500}, {0, 0}, false);
  auto* rate = prompt->AddComponent<RateUIMenuManager>();
  Node* first = Element(prompt, "Step1", {800, 500});
  Text(first, "Text", "Enjoying the game?");
  ButtonTo(first, "YesButton", prompt, "enjoyingGame");
  ButtonTo(first, "NoButton", prompt, "closeRateUs");
  Node* second = Element(prompt, "Step2", {800, 500}, {0, 0}, false);
  Text(second, "Text", "Rate us on the store!");
  ButtonTo(second, "RateButton", prompt, "RateUSURL");
  // Shares its handler with the first step's NoButton, while NeverButton has a separate one.
  ButtonTo(second, "LaterButton", prompt, "closeRateUs");
  ButtonTo(second, "NeverButton", prompt, "NeverShoRateUS");
  rate->UI1 = first;
  rate->UI2 = second;
  // The argument is the prompt's path in the scene, so renaming or moving the prompt means
  // changing this string too. Without a header the prompt is still built, but no button here opens
  // it.
  if (header) ButtonTo(header, "Feedback", managerNode, "ShowSideMenu", std::string("Canvas/RatePrompt"));
}

// The controller sits on the outer node and the visible parts under Main, so Main can be hidden
// without switching the controller off.
void BuildIslandEntry(Node* tapToBuild) {
  auto* entry = tapToBuild->AddComponent<ZRIslandUIController>();
  Node* main = Element(tapToBuild, "Main", {200, 100});
  entry->tapToBuildMain = main;
  entry->btnTapToBuild = &ButtonTo(main, "BuildButton", tapToBuild, "OnTapToBuild")->node();
  // Both tutorial parts start hidden and are children of Main, so they also disappear whenever
  // Main does.
  entry->tutorialBg = Element(main, "TutorialBg", {400, 200}, {0, 0}, false);
  entry->tutorialObjects = Element(main, "TutorialHand", {100, 100}, {0, -80}, false);
}

const TemplateBuilder trophyCard{kTrophyCardTemplate, &BuildTrophyCard};

}  // namespace

// Run this after the menus exist, since it finds its parents by path, and once per scene, since
// each call adds the components again.
void BuildMenuRewards(engine::Scene& scene, MainMenuManager& menu) {
  Node* canvas = Required(scene, "Canvas");
  Node* mainMenu = Required(scene, "Canvas/Menus/MainMenu");
  Node* managerNode = &menu.node();
  // Both lookups come before this test, so if both nodes are missing both are logged. Nothing has
  // been added to the scene yet when it returns here.
  if (!canvas || !mainMenu) return;
  BuildDailyReward(canvas, menu);
  BuildChest(canvas, mainMenu);
  BuildKillRewards(mainMenu);
  if (Node* tab = scene.Find("Canvas/Menus/MainMenu/Tabs/TrophiesTab")) {
    // The tab bar button may be null; it only supplies the image for the tab's on and off
    // pictures.
    BuildTrophies(tab, scene.Find("Canvas/Menus/MainMenu/TabBar/Trophies"));
  }
  if (Node* tab = scene.Find("Canvas/Menus/MainMenu/Tabs/StoreTabTab")) {
    BuildStore(tab, scene.Find("Canvas/Menus/MainMenu/TabBar/StoreTab"), scene, managerNode);
  }
  BuildRatePrompt(canvas, scene.Find("Canvas/Header"), managerNode);
  // A missing node is logged here, but the rewards built above stay in place.
  if (Node* tapToBuild = Required(scene, "Canvas/Menus/MainMenu/TapToBuild")) BuildIslandEntry(tapToBuild);
}

}  // namespace content
