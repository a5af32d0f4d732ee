#pragma once
// The gun price popup: shows the price of the gun being bought.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}  // namespace engine

class CarUnlockPopupMenu : public engine::Component {
  ENGINE_COMPONENT(CarUnlockPopupMenu)
 public:
  engine::Ref<engine::Label> requiredCoins;

  /// Shows the unlock price of gun `SelectedVehicle_temp` of the record.
  void OnEnable() override;
};
