#pragma once
// Kill-count rewards. So far only the counters: one per enemy kind in the key-value store, raised for
// every wave enemy that dies; the reward panel that pays the goals comes with the menus.
#include <string>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"

class ZRRewardManager : public engine::Component {
  ENGINE_COMPONENT(ZRRewardManager)
 public:
  /// Key of a kind's kill counter: "KillCount" + the kind's name ("KillCountGANSTER1").
  static std::string KillCountKey(ENEMY_AI targetAnimal);
  /// Adds 1 to the kind's kill counter and flushes the store.
  static void SetKillCount(ENEMY_AI targetAnimal);
};
