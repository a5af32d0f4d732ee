#pragma once
// An empty component that the ads facade references (its MREC placeholder in the scene).
#include "engine/Component.h"

class MrecLoader : public engine::Component {
  ENGINE_COMPONENT(MrecLoader)
};
