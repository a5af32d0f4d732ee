#pragma once
// The armory tab of the main menu: four sub-tabs (guns, tops, bottoms, hats), each a ZRTabContainer
// over one of the record's item lists, with the shared item grid, preview, and buy, video, select and
// equipped buttons. Closing it saves the record.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "menus/ArmoryTabs.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class ZRTabContainer;

class GunSelectionMenu : public engine::Component {
  ENGINE_COMPONENT(GunSelectionMenu)
 public:
  /// The armory on screen (set as it opens).
  static inline engine::Ref<GunSelectionMenu> instance;

  std::vector<engine::Ref<ZRTabContainer>> tabContainers;  ///< indexed by ARMORY_TABS
  engine::Ref<ZRTabContainer> currentTab;
  ARMORY_TABS startingTab = ARMORY_TABS::WEAPON;
  engine::Ref<engine::Image> tabImage;          ///< the main tab bar's picture of the armory
  std::vector<engine::SpriteRef> imageSprites;  ///< [0] while shown, [1] while hidden
  engine::Ref<engine::Node> cameObjets;         ///< the 3D previews, shown with the armory

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  void OnDisable() override;

  void OnTabSelected(int tabIndex);
  void OnItemSelected(int index);
  /// Shows item 1 of the sub-tab.
  void loadNextGun();
  /// Shows the item before the one on show (the first item stays).
  void SelectPreviousGun();
  void OnBuyItem();
  /// A rewarded video for the item on show (the no-video popup when none is ready).
  void OnBuyByVideo();
  void OnSelectItem();
  /// The video's end: on success the item it was asked for is unlocked and chosen.
  void OnRewardSuccess(bool isSuccess);
  void ShowRewardedAdd() {}
  void ShowRewardedAddForTempGun() {}

 private:
  // The item the running video pays for, fixed when it was asked for.
  engine::Ref<ZRTabContainer> videoTab_;
  int videoItem_ = -1;
};
