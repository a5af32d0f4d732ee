#pragma once
// Clears a scene's start overlay on the first frame: the mission line, the black cover and the
// count-down texts go.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ReadyToGO : public engine::Component {
  ENGINE_COMPONENT(ReadyToGO)
 public:
  /// The count set on the first frame.
  static constexpr int32_t kStartCount = 5;
  /// The count from which the counter clears the overlay.
  static constexpr int32_t kClearFromCount = 4;

  /// The count-down state shared by the overlay's steps.
  static inline int32_t count = 0;

  std::vector<engine::Ref<engine::Node>> TextArray;  ///< count-down texts
  engine::Ref<engine::Node> blackImage;              ///< black cover
  engine::Ref<engine::Node> MissionInfo;             ///< mission line

  static void RegisterMethods(engine::MethodTable& m);

  /// `count` = kStartCount, then StartGame().
  void OnFirstFrame() override;
  /// Hides the mission line, then readyToGo().
  void StartGame();
  /// Shows the black cover, then Counter().
  void readyToGo();
  /// From kClearFromCount on, hides the count-down texts and the black cover.
  void Counter();
};
