#pragma once
// Editor markers of the ads layer: they carry no behaviour; scenes and fields may name them.
#include "engine/Component.h"

/// Marks a field shown read-only in the editor.
struct ReadOnlyAttribute {};

/// Marks a sprite field shown with a preview of `height` pixels.
struct PreviewSpriteAttribute {
  float height = 0;
};

/// An empty component the layer's plugin folder carries.
class FindAdsPluginFolder : public engine::Component {
  ENGINE_COMPONENT(FindAdsPluginFolder)
};
