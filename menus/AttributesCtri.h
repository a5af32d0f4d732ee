#pragma once
// The stat bars of a gun in the armory: damage, capacity, fire rate, accuracy and range, each a fill
// of value over maximum with its number.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class AttributesCtri : public engine::Component {
  ENGINE_COMPONENT(AttributesCtri)
 public:
  engine::Ref<engine::Image> damage, capacity, firerate, acuracy, range;
  float damageMax = 100, capacityMax = 100, firerateMax = 100, acuracyMax = 100, rangeMax = 10;
  float damageToShow = 0, capacityToShow = 0, firerateToShow = 0, acuracyToShow = 0, rangeToShow = 0;
  engine::Ref<engine::Label> damageToShowTxt, capacityToShowTxt, firerateToShowTxt, acuracyToShowTxt, rangeToShowTxt;

  void OnEnable() override;
};
