#pragma once
// Throws a pool of bottles one after another for the player to shoot; a bottle that lands rejoins the
// pool and is thrown again in turn.
//
// Each throw pushes the bottle along its own forward axis with a force drawn from
// max(0, bulletSpeed - RandomValue / 2) to bulletSpeed + RandomValue: the draw's low end is held at 0,
// so no bottle is ever pushed backwards (with the defaults the range below 0 was 29 % of throws).
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class RigidBody;
}

class ThrowBottles : public engine::Component {
  ENGINE_COMPONENT(ThrowBottles)
 public:
  float bulletSpeed = 20;
  float RandomValue = 300;
  float timeToThrow = 1;
  std::vector<engine::Ref<engine::RigidBody>> bottles;  ///< waiting to be thrown, first goes next
  bool isDone = false;                                   ///< the pool ran empty

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void ThrowBottle();
  /// A bottle rejoined the pool: restarts the throws when they had stopped for want of bottles.
  void InitThwoBottleAgain();

  /// The force range of one throw.
  float MinForce() const;
  float MaxForce() const { return bulletSpeed + RandomValue; }
};
