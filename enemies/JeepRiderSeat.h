#pragma once
// The seat of a vehicle's real rider in the wave levels. The rider's spawn point parents its enemy to
// the seat, which rides switched off until the vehicle lets its riders off; the rider then joins its
// wave's fight, and an empty crosshair takes the wave's nearest enemy once the rider stands in play
// (a frame later, when its set-up has found its chest).
#include "engine/Component.h"
#include "engine/Routine.h"

class JeepRiderSeat : public engine::Component {
  ENGINE_COMPONENT(JeepRiderSeat)
 public:
  void OnEnable() override;

 private:
  engine::Routine AimWhenInPlay();
};
