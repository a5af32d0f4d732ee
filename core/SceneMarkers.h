#pragma once
// Components without behaviour that scenes carry, an editor marker, and two data classes with a
// getter and a setter per field. They exist so that the scenes and templates naming them can be built.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

class NewBehaviourScript : public engine::Component {
  ENGINE_COMPONENT(NewBehaviourScript)
};

class AutoShootRayCasting : public engine::Component {
  ENGINE_COMPONENT(AutoShootRayCasting)
};

/// Marks the character model that the first-person kit's player looks for.
class PlayerCharacterClone : public engine::Component {
  ENGINE_COMPONENT(PlayerCharacterClone)
};

class ObjectRepositioner : public engine::Component {
  ENGINE_COMPONENT(ObjectRepositioner)
 public:
  engine::Ref<engine::Node> enemy;
};

class VehicleSwitcher : public engine::Component {
  ENGINE_COMPONENT(VehicleSwitcher)
 public:
  engine::Ref<engine::Component> currentCarController;
  /// Only compares the tag; nothing follows.
  void OnTriggerBegin(engine::Collider& other) override { (void)(other.node().tag == "PlayerCollider"); }
};

/// Marks a field shown read-only in the editor.
struct ReadOnlyInInspectorAttribute {};

class CarGO {
 public:
  int64_t GetUnlockPrice() const { return UnlockPrice; }
  void SetUnlockPrice(int64_t v) { UnlockPrice = v; }
  int64_t GetUpgradePrice() const { return UpgradePrice; }
  void SetUpgradePrice(int64_t v) { UpgradePrice = v; }
  int32_t GetUpgradeLevel() const { return UpgradeLevel; }
  void SetUpgradeLevel(int32_t v) { UpgradeLevel = v; }
  double GetSpeed() const { return Speed; }
  void SetSpeed(double v) { Speed = v; }
  double GetAcceleration() const { return Acceleration; }
  void SetAcceleration(double v) { Acceleration = v; }
  double GetControl() const { return Control; }
  void SetControl(double v) { Control = v; }
  double GetN2O() const { return N2O; }
  void SetN2O(double v) { N2O = v; }

 private:
  int64_t UnlockPrice = 0;
  int64_t UpgradePrice = 0;
  int32_t UpgradeLevel = 0;
  double Speed = 0;
  double Acceleration = 0;
  double Control = 0;
  double N2O = 0;
};

class PlayerGO {
 public:
  int32_t GetRank() const { return Rank; }
  void SetRank(int32_t v) { Rank = v; }
  int64_t GetSilverCoins() const { return SilverCoins; }
  void SetSilverCoins(int64_t v) { SilverCoins = v; }
  int64_t GetGoldCoins() const { return GoldCoins; }
  void SetGoldCoins(int64_t v) { GoldCoins = v; }
  const std::vector<std::any>& GetCars() const { return Cars; }
  void SetCars(std::vector<std::any> v) { Cars = std::move(v); }

 private:
  int32_t Rank = 0;
  int64_t SilverCoins = 0;
  int64_t GoldCoins = 0;
  std::vector<std::any> Cars;
};
