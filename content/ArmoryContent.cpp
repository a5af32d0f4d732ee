// The menu scene's armory tab and gun popup. The armory has a sub-tab per item list of the record
// (guns, tops, bottoms, hats), one shared grid with a button per item of the longest list, a 3D preview
// per item (a gun's with its stat bars), the item's name and price, and the buy (gold or video),
// select and equipped buttons. The gun popup has a button and a model per gun, the equip and buy
// buttons, and the play button of the level selection's level. Item counts, names and prices come
// from the record's defaults on the player-data template, so every item of the record is reachable.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/MenuScreens.h"
#include "content/StartupScene.h"
#include "core/PlayerData.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerTrigger.h"
#include "menus/ArmoryTabs.h"
#include "menus/AttributesCtri.h"
#include "menus/GunSelectionMenu.h"
#include "menus/GunSelectionSubmenu.h"
#include "menus/MainMenuManager.h"
#include "menus/ZRTabContainer.h"
#include "menus/ZRWeaponStoreItem.h"

namespace content {

using engine::Node;
using menu_parts::Button;
using menu_parts::Element;
using menu_parts::Find;
using menu_parts::Label;
using menu_parts::Picture;

namespace {

// A sub-tab: its button's name, the node prefix of its items and the defaults' list.
struct SubTab {
  const char* name;
  const char* item;
  // A pointer to member, so one loop can read each of the four lists from whichever record it is
  // given.
  std::vector<DataContainer> PlayerData::*defaults;
};
// The order is binding: a row's index is passed to OnTabSelected and cast to ARMORY_TABS, so rows
// must follow that enum.
constexpr SubTab kSubTabs[kArmoryTabCount] = {
    {"Guns", "Gun", &PlayerData::gunsItemData},
    {"Tops", "Top", &PlayerData::topItemData},
    {"Bottoms", "Bottom", &PlayerData::bottomItemData},
    {"Hats", "Hat", &PlayerData::hatItemData},
};

// The stat bars of the armory's guns, in the record's order: damage, clip, fire rate, accuracy and
// scope range (0: no scope).
struct GunStats {
  float damage, capacity, fireRate, accuracy, range;
};
// Rows are matched to guns by index. There are seven, so a gun with index 7 or higher gets a
// preview without stat bars.
constexpr GunStats kGunStats[] = {
    {40, 5, 60, 70, 0}, {20, 6, 50, 30, 0}, {45, 10, 85, 65, 2},  {60, 5, 50, 80, 4},
    {70, 5, 50, 85, 6}, {90, 4, 40, 90, 8}, {100, 4, 40, 95, 10},
};

// Returns the component on the template itself, not a copy, so callers only read it. A missing
// template and a template without the component both log an error and give null, on which the
// builders stop.
const PlayerData* Defaults() {
  Node* holder = engine::Assets::Template(kPlayerDataTemplate);
  const PlayerData* d = holder ? holder->GetComponent<PlayerData>() : nullptr;
  if (!d) engine::Log::Error("menu content: no record defaults to build the armory from");
  return d;
}

// The bar is set to fill horizontally, but its fill amount is not set here.
engine::Image* Bar(Node* parent, const char* name, float y) {
  auto* bar = Element(parent, name, {300, 20}, {0, y})->AddComponent<engine::Image>();
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  return bar;
}

// Hands the component its bars, blank labels and target numbers; no text is written here. The
// panel is a child of the preview, so it shows and hides with its gun.
void AddStats(Node* preview, const GunStats& s) {
  Node* panel = Element(preview, "Stats", {400, 300}, {500, 0});
  auto* stats = panel->AddComponent<AttributesCtri>();
  stats->damage = Bar(panel, "Damage", 100);
  stats->capacity = Bar(panel, "Capacity", 50);
  stats->firerate = Bar(panel, "FireRate", 0);
  stats->acuracy = Bar(panel, "Accuracy", -50);
  stats->range = Bar(panel, "Range", -100);
  stats->damageToShowTxt = Label(panel, "DamageText", "", {80, 30});
  stats->capacityToShowTxt = Label(panel, "CapacityText", "", {80, 30});
  stats->firerateToShowTxt = Label(panel, "FireRateText", "", {80, 30});
  stats->acuracyToShowTxt = Label(panel, "AccuracyText", "", {80, 30});
  stats->rangeToShowTxt = Label(panel, "RangeText", "", {120, 30});
  stats->damageToShow = s.damage;
  stats->capacityToShow = s.capacity;
  // The clip sizes in the table run from 4 to 10, so 12 leaves room above the largest.
  stats->capacityMax = 12;
  stats->firerateToShow = s.fireRate;
  stats->acuracyToShow = s.accuracy;
  stats->rangeToShow = s.range;
}

// Built on the first call and shared by later ones. The bool is a held state, not a trigger: the
// rack stays zoomed while `zoom` is set and blends back over 0.2 s once it is cleared.
std::shared_ptr<const engine::AnimatorController> GunRackController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "GunRack";
    c->Bool("zoom");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.defaultState = "Idle";
    base.AddState("Idle", 1.0f);
    base.AddState("Zoomed", 1.0f);
    base.AddTransition("Idle", "Zoomed").If("zoom").Duration(0.2f);
    base.AddTransition("Zoomed", "Idle").IfNot("zoom").Duration(0.2f);
    return c;
  }();
  return controller;
}

}  // namespace

// Stops before adding anything when the tab or the defaults are missing. The shared widgets are
// made first, because each of the four containers is then given pointers to the same ones.
void BuildArmory(engine::Scene& scene, MainMenuManager& menu) {
  Node* tab = Find(scene, "Canvas/Menus/MainMenu/Tabs/ArmoryTab");
  const PlayerData* defaults = Defaults();
  if (!tab || !defaults) return;
  auto* armory = tab->AddComponent<GunSelectionMenu>();
  // Optional, unlike the tab itself: without this button the armory is still built, only with no
  // tab image.
  if (Node* tabButton = scene.Find("Canvas/Menus/MainMenu/TabBar/Armory")) {
    armory->tabImage = tabButton->GetComponent<engine::Image>();
  }
  armory->imageSprites = {Picture("ArmoryTabOn", 200, 80), Picture("ArmoryTabOff", 200, 80)};

  // The grid is shared, so it must hold the longest list: with 12 guns and 8 hats it gets 12
  // items.
  size_t longest = 0;
  for (const SubTab& sub : kSubTabs) longest = std::max(longest, ((*defaults).*sub.defaults).size());

  // What the sub-tabs share: the grid, the name and price, and the three buttons.
  Node* grid = Element(tab, "Grid", {1000, 500}, {-300, 0});
  std::vector<engine::Ref<ZRWeaponStoreItem>> items;
  for (size_t i = 0; i < longest; ++i) {
    const std::string name = "Item_" + std::to_string(i);
    // Four columns, 200 apart, filled row by row from the top: item 5 is in column 1 of row 1, at
    // x = 200 - 300 = -100 and y = 150 - 200 = -50.
    Node* n = Element(grid, name, {180, 180},
                      {static_cast<float>(i % 4) * 200 - 300, 150 - static_cast<float>(i / 4) * 200}, false);
    n->AddComponent<engine::Image>();
    // The click goes to the item's own node, which receives its ZRWeaponStoreItem on the next
    // line.
    n->AddComponent<engine::Button>()->AddBinding(n, "OnItemClick");
    auto* item = n->AddComponent<ZRWeaponStoreItem>();
    item->itemImage = Element(n, "Icon", {128, 128})->AddComponent<engine::Image>();
    item->lockImage = Element(n, "Lock", {64, 64}, {60, 60});
    items.emplace_back(item);
  }
  engine::Label* name = Label(tab, "Name", "", {400, 60});
  // The price and both buy buttons are children of this node, so switching it switches all three.
  Node* buy = Element(tab, "Buy", {400, 200}, {500, -300}, false);
  engine::Label* price = Label(buy, "Price", "", {200, 60});
  // Handlers are given by name and looked for on the tab, which carries the GunSelectionMenu. A
  // handler renamed there needs the same change in these strings.
  Button(buy, "GoldButton", tab, "OnBuyItem");
  Button(buy, "VideoButton", tab, "OnBuyByVideo");
  Node* select = &Button(tab, "SelectButton", tab, "OnSelectItem")->node();
  select->SetActive(false);
  Node* equipped = Element(tab, "Equipped", {200, 80}, {500, -300}, false);
  Label(equipped, "Text", "EQUIPPED", {200, 60});
  Button(tab, "Next", tab, "loadNextGun", {}, {100, 100});
  Button(tab, "Previous", tab, "SelectPreviousGun", {}, {100, 100});
  Node* effect = Element(tab, "SelectionEffect", {200, 200}, {500, 100});

  Node* subTabs = Element(tab, "SubTabs", {1000, 100}, {0, 350});
  Node* containers = Element(tab, "Containers", {10, 10});
  Node* previews = Element(tab, "Previews", {600, 600}, {500, 100}, false);
  armory->cameObjets = previews;
  for (int t = 0; t < kArmoryTabCount; ++t) {
    const SubTab& sub = kSubTabs[t];
    // The sub-tab's index travels with the click, so one handler serves all four buttons.
    engine::Button* button = Button(subTabs, sub.name, tab, "OnTabSelected", t, {220, 90});
    auto* container = Element(containers, sub.name, {10, 10})->AddComponent<ZRTabContainer>();
    container->myTab = static_cast<ARMORY_TABS>(t);
    container->tabImage = button->node().GetComponent<engine::Image>();
    container->imageSprites = {Picture("SubTabOn", 220, 90), Picture("SubTabOff", 220, 90)};
    // Every container gets the full grid, including items beyond the end of its own list.
    container->weaponItemsList = items;
    container->itemNameText = name;
    container->itemPriceText = price;
    container->buyBtn = buy;
    container->selcetBtn = select;
    container->Equipedbtn = equipped;
    container->selectionEffect = effect;
    Node* list = Element(previews, sub.name, {600, 600});
    const std::vector<DataContainer>& entries = (*defaults).*sub.defaults;
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string itemName = std::string(sub.item) + "_" + std::to_string(i);
      // Icons and previews are pushed once per entry in the same loop, so index i means the same
      // item in both lists and in the record. Skipping an entry in only one of them would shift
      // all later ones.
      container->tabImageSprites.push_back(Picture("Icon_" + itemName));
      Node* preview = Element(list, itemName, {600, 600}, {0, 0}, false);
      // Only the guns have stats, and the size check keeps a record with more guns than table rows
      // from reading past the table.
      if (t == static_cast<int>(ARMORY_TABS::WEAPON) && i < std::size(kGunStats)) AddStats(preview, kGunStats[i]);
      container->tab3dObjects.emplace_back(preview);
    }
    armory->tabContainers.emplace_back(container);
  }
  (void)menu;
}

// Like the armory, leaves the popup untouched when it or the defaults cannot be found. Models and
// front menu become separate children of the popup, so the menu can be hidden while the models
// stay visible.
void BuildGunPopup(engine::Scene& scene, MainMenuManager&) {
  Node* popup = Find(scene, "Canvas/Popups/SECODORY_GUN_SELECTION");
  const PlayerData* defaults = Defaults();
  if (!popup || !defaults) return;
  auto* guns = popup->AddComponent<GunSelectionSubmenu>();
  // These four fields form two pairs whose names differ little more than in case: the capitalised
  // pair takes the equipped and owned pictures, the other the looked-at and normal ones. They are
  // easily swapped by mistake.
  guns->Selected = Picture("GunEquipped", 160, 120);
  guns->NonSelected = Picture("GunOwned", 160, 120);
  guns->selected = Picture("GunLookedAt", 160, 120);
  guns->unselected = Picture("GunNormal", 160, 120);

  // Pressing the background shows the models alone.
  Node* background = Element(popup, "Background", {900, 600});
  auto* press = background->AddComponent<engine::PointerTrigger>();
  press->onPointerDown.AddBinding(popup, "BackgroundButtonDown");
  press->onPointerUp.AddBinding(popup, "BackgroundButtonUp");

  Node* models = Element(popup, "Models", {600, 400}, {0, 100});
  // Both fields point to the same node, which also carries the zoom animator, so hiding or moving
  // one affects the other.
  guns->AllGunsMain = models;
  guns->AllGuns = models;
  models->AddComponent<engine::Animator>()->runtimeAnimatorController = GunRackController();

  Node* front = Element(popup, "Front", {900, 600});
  guns->frontMenu = front;
  Node* row = Element(front, "Guns", {900, 160}, {0, -150});
  const std::vector<DataContainer>& list = defaults->gunsItemData;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string gunName = "Gun_" + std::to_string(i);
    Node* model = Element(models, gunName, {600, 300}, {0, 0}, false);
    guns->Guns.emplace_back(model);
    // Buttons stand 125 apart, starting at -375. Seven guns end at 375 and are centred, with gun 3
    // at x = 0; more guns would run on to the right.
    Node* button = Element(row, gunName, {120, 120}, {static_cast<float>(i) * 125 - 375, 0});
    button->AddComponent<engine::Image>();
    auto* b = button->AddComponent<engine::Button>();
    // The number passed on is also the gun's index in `Guns` and `GunButtonBackGround`, so all
    // three must keep the record's order.
    b->AddBinding(popup, "SelectGun", static_cast<int>(i));
    // Child 0 is the equipped mark and child 1 the equip mark the popup picks up as it shows.
    Element(button, "Equipped", {40, 40}, {40, 40}, false);
    Element(button, "Equip", {40, 40}, {40, 40}, false);
    // Has to come after the two marks, which are picked up by child index.
    Label(button, "Name", list[i].Name, {120, 30});
    guns->GunButtonBackGround.emplace_back(b);
  }
  guns->GunsNamesText = Label(front, "Name", "", {400, 60});
  guns->EqiptBtn = &Button(front, "EquipButton", popup, "EquiptGunInSecondPannel")->node();
  // The price label is a child of the button, so it appears and disappears with it.
  Node* buyButton = &Button(front, "BuyButton", popup, "BuyGunWithGold")->node();
  guns->BuyButton = buyButton;
  guns->BuyPrice = Label(buyButton, "Price", "", {160, 40});
  guns->Eqipted_Sprite = Element(front, "EquippedMark", {200, 80}, {0, -250});
  Label(guns->Eqipted_Sprite.Get(), "Text", "EQUIPPED", {200, 60});
  // The popup's other buttons call the popup; this one calls the level selection, whose node has
  // to be in the scene before this runs.
  Button(front, "PlayButton", scene.Find("Canvas/Menus/LevelSelection"), "AcceptTheChallengeButton", {}, {300, 100});
}

}  // namespace content
