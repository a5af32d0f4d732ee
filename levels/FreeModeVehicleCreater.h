#pragma once
// A free-mode vehicle maker that scenes carry; it makes nothing.
#include "engine/Component.h"

class FreeModeVehicleCreater : public engine::Component {
  ENGINE_COMPONENT(FreeModeVehicleCreater)
};
