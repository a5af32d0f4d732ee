#pragma once
// Marks the head of a character template.
#include "engine/Component.h"

class headShort : public engine::Component {
  ENGINE_COMPONENT(headShort)
};
