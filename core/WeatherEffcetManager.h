#pragma once
// The environment's weather, drawn once as the scene starts: a clear day in 15 draws of 20, else rain
// (always rain in rain mode).
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"

class WeatherEffcetManager : public engine::Component {
  ENGINE_COMPONENT(WeatherEffcetManager)
 public:
  engine::MaterialRef clearDaySkyBox;
  engine::MaterialRef rainyDaySkyBox;
  engine::Ref<engine::Node> rainEffect;
  engine::Ref<engine::Node> clearDayEffect;
  bool isRainMode = false;

  void OnFirstFrame() override;
};
