#pragma once
// The price and the lock of one environment card, from the record as the card shows.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class EnvironmentLockController : public engine::Component {
  ENGINE_COMPONENT(EnvironmentLockController)
 public:
  int32_t EnvironmentId = 1;
  engine::Ref<engine::Node> lockOverLay;  ///< lifted once the environment is open
  engine::Ref<engine::Label> priceText;

  void OnEnable() override;
};
