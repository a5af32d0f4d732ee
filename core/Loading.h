#pragma once
// The bar of a loading popup: it fills from empty each time the popup is shown, at `loadingSpeed`
// of the bar per second of scaled time, and then stays full.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class Loading : public engine::Component {
  ENGINE_COMPONENT(Loading)
 public:
  engine::Ref<engine::Image> loadingSlider;  ///< the bar (an image with fill)
  engine::Ref<engine::Label> percentageText; ///< not written
  float Percentage = 0;
  bool StartPercentage = false;
  float loadingSpeed = 15;

  /// Starts the fill again from an empty bar.
  void OnEnable() override;
  void OnFrame() override;
};
