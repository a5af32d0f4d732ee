#pragma once
// A bar that fills from empty to full over `lerpDuration` seconds of game time from its first frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

class ZRFillImageWithTime : public engine::Component {
  ENGINE_COMPONENT(ZRFillImageWithTime)
 public:
  engine::Ref<engine::Image> barImage;  ///< the bar whose fill grows
  float lerpDuration = 2;               ///< seconds from empty to full

  static void RegisterMethods(engine::MethodTable& m) { m.Add("FillImage", &ZRFillImageWithTime::FillImage); }

  /// Starts the fill.
  void OnFirstFrame() override;
  /// The fill, one step per frame; ends full.
  engine::Routine FillImage();
};
