#pragma once
// A finish point that scenes carry: it tells the player's collider and an AI car's apart and does
// nothing with them.
#include "engine/Component.h"

class FinishPointMechanism : public engine::Component {
  ENGINE_COMPONENT(FinishPointMechanism)
};
