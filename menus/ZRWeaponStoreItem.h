#pragma once
// One item button of the armory's grid; its container sets it up and a tap shows its item.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class ZRTabContainer;

class ZRWeaponStoreItem : public engine::Component {
  ENGINE_COMPONENT(ZRWeaponStoreItem)
 public:
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Node> lockImage;  ///< shown while the item is locked
  int32_t itemID = 0;
  engine::Ref<ZRTabContainer> currentTab;

  static void RegisterMethods(engine::MethodTable& m);

  void OnItemClick();
};
