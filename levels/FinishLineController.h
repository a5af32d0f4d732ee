#pragma once
// A finish line: while the player's collider stays in it more than 3 s of game time after `enterTime`
// on a valid crossing, its cylinder is taken away. Laps and the line's end are not counted.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class FinishLineController : public engine::Component {
  ENGINE_COMPONENT(FinishLineController)
 public:
  /// Game seconds after `enterTime` before a stay in the line counts.
  static constexpr float kStaySeconds = 3.0f;

  /// The scene's finish line; set when it is created.
  static inline engine::Ref<FinishLineController> instance;

  bool isValidFinishLineCrossing = false;  ///< scene value
  engine::Ref<engine::Node> cylinder;      ///< hidden by a counted stay
  float enterTime = 0;                     ///< game time a stay is counted from (nothing sets it)

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("IncreamentRoundLaps", &FinishLineController::IncreamentRoundLaps);
    m.Add("gameOver", &FinishLineController::gameOver);
  }

  void OnCreate() override { instance = this; }
  void OnTriggerStay(engine::Collider& other) override;

  // Bound in scenes; they do nothing.
  void IncreamentRoundLaps() {}
  void gameOver() {}
};
