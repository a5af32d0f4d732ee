#pragma once
// The on-screen slider that sets the scope's field of view of the sniper weapons: a larger value is a
// narrower view (field of view = 32 - value). Each sniper weapon carries its slider range.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class Slider;
}

/// The slider range of one sniper weapon.
class GunScopeZoomValues : public engine::Component {
  ENGINE_COMPONENT(GunScopeZoomValues)
 public:
  float zoomMin = 0;
  float zoomMax = 22;
};

class ZoomSlider : public engine::Component {
  ENGINE_COMPONENT(ZoomSlider)
 public:
  /// The scope's field of view is this minus the slider's value, degrees.
  static constexpr float kFovBase = 32.0f;

  std::vector<engine::Ref<engine::Node>> Snipers;  ///< the sniper weapon objects
  engine::Ref<engine::Slider> zoomslider;
  float sliderMin = 0;
  float SliderMax = 0;

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the range of the active sniper (the last one when several are) and starts at its widest
  /// zoom.
  void OnEnable() override;
  /// Every sniper's scope follows the slider (bound to its value change).
  void ChangeZoomValue();
};
