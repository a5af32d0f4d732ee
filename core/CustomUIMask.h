#pragma once
// An inverted interface mask: its image draws only where the mask stencil is not set. The material
// it renders with is a new copy of the image's normal material with "_StencilComp" 6 (not equal),
// made afresh each time it is asked for.
#include "engine/Component.h"
#include "engine/rendering/Material.h"

class CustomUIMask : public engine::Component {
  ENGINE_COMPONENT(CustomUIMask)
 public:
  /// The stencil comparison "not equal".
  static constexpr int kNotEqual = 6;
  /// The image's normal rendering material (the interface's default when unset).
  engine::MaterialRef baseMaterial;

  engine::MaterialRef materialForRendering() const;
};
