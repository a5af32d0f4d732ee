#pragma once
// Switches its object off (or gives it back to the scene's pool) a fixed time after each activation.
#include "engine/Component.h"

class SelfDeactivator : public engine::Component {
  ENGINE_COMPONENT(SelfDeactivator)
 public:
  float timeToDecative = 1.0f;  ///< seconds of game time after each activation
  bool isPoolObject = false;    ///< give the object back to the pool instead of only switching it off

  static void RegisterMethods(engine::MethodTable& m) { m.Add("DeactiveSelf", &SelfDeactivator::DeactiveSelf); }

  void OnEnable() override;
  void DeactiveSelf();
};
