#pragma once
// The boat level's set-up and its escape trigger. The boat's enemies are only there in level 4;
// a boat that reaches the escape trigger before the player has won loses the level.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/Collider.h"

class BoatCtrl : public engine::Component {
  ENGINE_COMPONENT(BoatCtrl)
 public:
  /// The level whose boat carries enemies.
  static constexpr int kBoatLevel = 4;

  std::vector<engine::Ref<engine::Node>> Boat_Enemy;
  std::vector<engine::Ref<engine::MinimapItem>> Boat_EnemyIcon;

  void OnFirstFrame() override;
};

class BoatEscape : public engine::Component {
  ENGINE_COMPONENT(BoatEscape)
 public:
  void OnTriggerBegin(engine::Collider& other) override;
};
