#pragma once
// NavStatic: marks a subtree as static navigation geometry. Every solid collider on its node and below
// goes into the navigation mesh baked when the scene loads (as does any collider whose own
// `navigationStatic` flag is set).
#include "engine/Component.h"

namespace engine {

class NavStatic : public Component {
  ENGINE_COMPONENT(NavStatic)
};

}  // namespace engine
