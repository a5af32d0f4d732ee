#pragma once
// The gun popup: a row of gun buttons with a model per gun, where the two guns carried into a level
// are equipped. The record's primary and secondary gun are always the two equipped last: equipping a
// gun drops the older of the two, keeps the newer as primary and makes the new one the secondary.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

class GunSelectionSubmenu : public engine::Component {
  ENGINE_COMPONENT(GunSelectionSubmenu)
 public:
  static inline engine::Ref<GunSelectionSubmenu> instance;

  std::vector<engine::Ref<engine::Button>> GunButtonBackGround;  ///< one per gun index
  std::vector<engine::Ref<engine::Node>> EquiptedSpritesForAll;  ///< child 0 of each button
  std::vector<engine::Ref<engine::Node>> EqiptButtonsForPurchasedguns;  ///< child 1 of each button
  std::vector<engine::Ref<engine::Node>> Guns;  ///< model per gun index
  engine::Ref<engine::Node> AllGunsMain;        ///< the models' root
  engine::Ref<engine::Node> AllGuns;            ///< carries the animator with the bool "zoom"
  engine::SpriteRef Selected, NonSelected;      ///< equipped primary versus the others
  engine::SpriteRef selected, unselected;       ///< the gun looked at versus the others
  std::deque<int32_t> GunSelected;              ///< equip order, oldest first
  int32_t currentCar = 0;                       ///< the gun looked at
  engine::Ref<engine::Node> EqiptBtn, BuyButton, Eqipted_Sprite, frontMenu;
  engine::Ref<engine::Label> BuyPrice, GunsNamesText;
  bool CurrentlyAGunIsBurchesed = false;  ///< opens on the gun last looked at, once

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Looks at gun `i`.
  void SelectGun(int i);
  /// Equips the gun looked at.
  void EquiptGunInSecondPannel();
  /// Buys the gun looked at with gold (once; a price equal to the gold buys), then offers to equip it.
  void BuyGunWithGold();
  void BackgroundButtonDown();
  void BackgroundButtonUp();
  void EquiptGun(int j);
  void refreshContent();

 private:
  void SetBackground(int i, const engine::SpriteRef& sprite);
  void Mark(int i, bool equipped);
  bool Owned(int i) const;
  int GunCount() const;
};
