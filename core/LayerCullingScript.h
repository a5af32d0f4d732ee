#pragma once
// Per-layer culling distances of its camera: small props (layer 14) drawn within 180 m, layer 16
// within 100 m, layer 21 within 80 m, everything else up to the far plane.
#include "engine/Component.h"

class LayerCullingScript : public engine::Component {
  ENGINE_COMPONENT(LayerCullingScript)
 public:
  void OnFirstFrame() override;
};
