#pragma once
// A trigger that reveals the HUD's radar when the player walks into it, once.
#include "engine/Component.h"

class RadarCtrl : public engine::Component {
  ENGINE_COMPONENT(RadarCtrl)
 public:
  /// The player: the radar shows (its group's alpha 1) and the trigger goes.
  void OnTriggerBegin(engine::Collider& other) override;
};
