#pragma once
// One sector of the reward gauge's fan: its share of the gauge's angle and the factor it pays, with
// the colours the art draws it in.
#include <cstdint>

#include "engine/Color.h"

struct TriangleData {
  float anglePercent = 0;                        ///< share of the gauge's total angle, percent
  int32_t multiplier = 1;                        ///< factor paid for this sector
  engine::Color fillColor = engine::Color::White();   ///< colour of the sector
  engine::Color textColor = engine::Color::Black();   ///< colour of its multiplier label
};
