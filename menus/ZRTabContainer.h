#pragma once
// One sub-tab of the armory, bound to one item list of the player record: it draws the shared item
// grid, the preview of the item on show, its name and price, and exactly one of the buy, select and
// equipped buttons; it buys (gold or video) and chooses items. What it chooses is written to the
// record's selection field at once, with the items' selected flags, so the two always agree.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "menus/ArmoryTabs.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine
struct PlayerDataSerializeable;
class ZRWeaponStoreItem;

class ZRTabContainer : public engine::Component {
  ENGINE_COMPONENT(ZRTabContainer)
 public:
  ARMORY_TABS myTab = ARMORY_TABS::WEAPON;
  int32_t currentItem = 0;  ///< index of the item on show

  std::vector<engine::Ref<ZRWeaponStoreItem>> weaponItemsList;  ///< the grid buttons
  std::vector<engine::SpriteRef> tabImageSprites;               ///< item icons by index
  std::vector<engine::Ref<engine::Node>> tab3dObjects;          ///< preview per item index

  engine::Ref<engine::Image> tabImage;          ///< the sub-tab's button picture
  std::vector<engine::SpriteRef> imageSprites;  ///< [0] selected sub-tab, [1] otherwise
  engine::Ref<engine::Label> itemNameText;
  engine::Ref<engine::Label> itemPriceText;
  engine::Ref<engine::Node> buyBtn;
  engine::Ref<engine::Node> selcetBtn;
  engine::Ref<engine::Node> Equipedbtn;
  engine::Ref<engine::Node> selectionEffect;  ///< restarted on each item change
  int32_t defaultPrice = 1000;
  float camZoomValue = 8;

  static void RegisterMethods(engine::MethodTable& m);

  /// The record's list of this tab, or nullptr.
  std::vector<PlayerItemData>* tabItemDataList() const;

  /// Takes the record's chosen item as the one on show; the selected flags follow the selection field.
  void SetData();
  void Selected(bool isSelected);
  /// Shows item `next` (an index the list does not hold is ignored).
  void OnTabSelected(int next);
  void OnItemRefresh(int index);
  /// Buys the item on show with gold: nothing when it is owned already or the gold is short.
  void BuyItem();
  /// Unlocks item `index` for a watched video; false (nothing granted) when it is owned already.
  bool BuyItemWithVideoAd(int index);
  /// Chooses the item on show (only an owned one).
  void SelectItem();
  /// The armory closes: the record is saved.
  void SetSelectedItemOnDisable();

 private:
  PlayerDataSerializeable* Record() const;
  void Choose(int index);
};
