#pragma once
// A fall zone that scenes carry: it tells the player's collider apart and does nothing with it.
#include "engine/Component.h"

class FallController : public engine::Component {
  ENGINE_COMPONENT(FallController)
};
