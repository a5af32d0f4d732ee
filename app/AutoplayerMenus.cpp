// The built-in player in the menu scene: a visit to the armory, where it buys with gold the cheapest
// next item it can afford (the first locked gun, top, bottom or hat; buying equips it), as often as the
// gold allows; then, in a run of another mode than the campaign, the way into that mode's level through
// the mode menu (or the main menu's expert entry, or the dinosaur tab), the level selection and the gun
// popup. A way still locked to the player is left to the run, which enters the mode itself.
#include <string>
#include <string_view>

#include "app/Autoplayer.h"
#include "core/PlayerDataController.h"
#include "engine/Node.h"
#include "engine/ui/Ui.h"
#include "menus/ArmoryTabs.h"
#include "menus/GunSelectionMenu.h"
#include "menus/MainMenuManager.h"
#include "menus/ZRTabContainer.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr double kMenuLook = 1.0;  // seconds a person takes to look over the menu before tapping
constexpr int kMostArmoryTaps = 40;
constexpr std::string_view kArmoryTab = "Canvas/Menus/MainMenu/Tabs/ArmoryTab";
constexpr std::string_view kArmoryButton = "Canvas/Menus/MainMenu/TabBar/Armory";
constexpr std::string_view kCampaignButton = "Canvas/Menus/MainMenu/TabBar/Campaign";
constexpr std::string_view kModeMenu = "Canvas/Menus/ModeSelectMenu";
constexpr std::string_view kLevelSelection = "Canvas/Menus/LevelSelection";
constexpr std::string_view kGunPopup = "Canvas/Popups/SECODORY_GUN_SELECTION";
constexpr const char* kSubTabs[kArmoryTabCount] = {"Guns", "Tops", "Bottoms", "Hats"};
constexpr const char* kKinds[kArmoryTabCount] = {"gun", "top", "bottom", "hat"};

std::string Path(std::string_view base, std::string_view rest) { return std::string(base) + "/" + std::string(rest); }

bool Shown(std::string_view path) {
  const engine::Node* n = engine::Ui::FindByPath(path);
  return n && n->activeInHierarchy();
}

// The item to buy next: of the first locked item of each list, the cheapest the gold covers (guns first
// on a tie). False when the gold covers none.
bool NextPurchase(PlayerDataSerializeable& record, ARMORY_TABS& tab, int& index) {
  bool found = false;
  int32_t best = 0;
  for (int t = 0; t < kArmoryTabCount; ++t) {
    const auto which = static_cast<ARMORY_TABS>(t);
    const std::vector<PlayerItemData>* items = ArmoryItems(record, which);
    if (!items) continue;
    for (size_t i = 0; i < items->size(); ++i) {
      const PlayerItemData& item = (*items)[i];
      if (!item.isLocked) continue;
      if (item.UnlockPrice <= record.PlayerGold && (!found || item.UnlockPrice < best)) {
        found = true;
        best = item.UnlockPrice;
        tab = which;
        index = static_cast<int>(i);
      }
      break;  // only the next item of each list
    }
  }
  return found;
}

// The mode menu's card of a mode, and the record's lock on it (the card's lock overlay shows it).
struct ModeCard {
  const char* card = nullptr;
  bool locked = false;
};

ModeCard CardOf(Mode mode, const PlayerDataSerializeable& r) {
  switch (mode) {
    case Mode::MODE3_Savanna: return {"Savanna", false};
    case Mode::MODE5_UNDERWATER: return {"UnderWater", false};
    case Mode::MODE2_Yelling: return {"Desert", r.LastUnlockedLevel_Mode3 <= 10};
    case Mode::MODE4_FLYING: return {"Flying", r.LastUnlockedLevel_Mode2 <= 10};
    default: return {};
  }
}

}  // namespace

void Autoplayer::SetMode(MConstants::GAME_MODES mode, std::function<void()> lockedWayIn) {
  mode_ = mode;
  lockedWayIn_ = std::move(lockedWayIn);
}

std::string Autoplayer::DescribePurchases() const {
  std::string text = "armory: visited " + std::to_string(armoryVisits_) + (armoryVisits_ == 1 ? " time" : " times");
  if (purchases_.empty()) return text + ", bought nothing";
  text += ", bought ";
  for (size_t i = 0; i < purchases_.size(); ++i) {
    const Purchase& p = purchases_[i];
    text += (i ? ", " : "") + p.item + " (" + p.kind + ") for " + std::to_string(p.price);
  }
  return text + " gold";
}

bool Autoplayer::UseMenus() {
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  if (!menu) return false;
  if (menu != visitedMenu_.Get()) {
    // A new visit of the menu scene.
    visitedMenu_ = menu;
    visitAt_ = now();
    armoryDone_ = false;
    modeEntered_ = false;
    armorySteps_ = 0;
  }
  if (now() - visitAt_ < kMenuLook) return true;
  if (!armoryDone_ && ShopInArmory()) return true;
  if (mode_ == Mode::MODE1) return false;
  return EnterModeFromMenu();
}

bool Autoplayer::ShopInArmory() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder || ++armorySteps_ > kMostArmoryTaps) {
    armoryDone_ = true;
    return false;
  }
  if (!Shown(kArmoryTab)) {
    if (armorySteps_ == 1 && Click(kArmoryButton)) {
      ++armoryVisits_;
      return true;
    }
    armoryDone_ = true;  // the armory cannot be reached now: the visit goes on without it
    return false;
  }
  GunSelectionMenu* armory = GunSelectionMenu::instance.Get();
  ZRTabContainer* shown = armory ? armory->currentTab.Get() : nullptr;
  PlayerDataSerializeable& record = holder->playerData;
  ARMORY_TABS tab = ARMORY_TABS::WEAPON;
  int index = 0;
  if (!shown || !NextPurchase(record, tab, index)) {
    // Nothing more to buy: back to the chapter map (which closes the armory and saves).
    armoryDone_ = true;
    Click(kCampaignButton);
    return true;
  }
  // The item's sub-tab, then the item, then its gold button; a tap that does not land ends the visit.
  std::string tap;
  if (shown->myTab != tab) {
    tap = std::string("SubTabs/") + kSubTabs[static_cast<int>(tab)];
  } else if (shown->currentItem != index) {
    tap = "Grid/Item_" + std::to_string(index);
  } else {
    tap = "Buy/GoldButton";
  }
  const PlayerItemData& item = *ArmoryItem(record, tab, index);
  const Purchase bought{item.itemName, kKinds[static_cast<int>(tab)], item.UnlockPrice};
  if (!Click(Path(kArmoryTab, tap))) {
    armoryDone_ = true;
    return false;
  }
  if (!ArmoryItem(record, tab, index)->isLocked) purchases_.push_back(bought);
  return true;
}

bool Autoplayer::EnterModeFromMenu() {
  if (modeEntered_) return true;  // the level is loading
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return false;
  const PlayerDataSerializeable& record = holder->playerData;
  // The level selection of the mode: its play button, then the gun popup's.
  if (Shown(kLevelSelection) && MConstants::CurrentGameMode == mode_) {
    if (Shown(kGunPopup)) {
      if (Click(Path(kGunPopup, "Front/PlayButton"))) modeEntered_ = true;
      return true;
    }
    Click(Path(kLevelSelection, "Play"));
    return true;
  }
  if (mode_ == Mode::DINO_MODE) {
    const std::string card = "Canvas/Menus/MainMenu/Tabs/DinoTab/Cards/Level_1/PlayButton";
    if (!Shown("Canvas/Menus/MainMenu/Tabs/DinoTab")) {
      Click("Canvas/Menus/MainMenu/TabBar/Dino");
    } else if (Click(card)) {
      modeEntered_ = true;
    } else {
      // The dinosaur world is not open to the player yet (its card asks for a video).
      modeEntered_ = true;
      if (lockedWayIn_) lockedWayIn_();
    }
    return true;
  }
  if (mode_ == Mode::EXPERT_MODE) {
    Click("Canvas/Menus/MainMenu/Modes/Expert");
    return true;
  }
  const ModeCard card = CardOf(mode_, record);
  if (!card.card || card.locked) {
    modeEntered_ = true;
    if (lockedWayIn_) lockedWayIn_();
    return true;
  }
  if (Shown(kModeMenu)) {
    if (Shown("Canvas/ModeLoading")) return true;  // the card's mode is opening
    Click(Path(kModeMenu, std::string("Cards/") + card.card + "/PlayButton"));
    return true;
  }
  Click("Canvas/Menus/MainMenu/Modes/Hunting");
  return true;
}
