#pragma once
// The two-step rate prompt: "enjoying the game?", then the way to the store page.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class RateUIMenuManager : public engine::Component {
  ENGINE_COMPONENT(RateUIMenuManager)
 public:
  engine::Ref<engine::Node> UI1;  ///< step 1
  engine::Ref<engine::Node> UI2;  ///< step 2

  static void RegisterMethods(engine::MethodTable& m);

  /// Starts at step 1.
  void OnEnable() override;
  void enjoyingGame();
  void closeRateUs();
  /// Hides the prompt, opens the store page and marks the prompt answered (saved with the next save).
  void RateUSURL();
  /// Hides the prompt and marks it answered (saved with the next save).
  void NeverShoRateUS();
};
