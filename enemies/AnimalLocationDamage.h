#pragma once
// A hit-zone collider of an animal. It carries no damage factor: the first-person hit dispatch reads
// the body part to set the animal's organ flag and then hands the animal the weapon's damage.
#include "engine/Component.h"
#include "engine/Object.h"
#include "enemies/AnimalController.h"

class AnimalLocationDamage : public engine::Component {
  ENGINE_COMPONENT(AnimalLocationDamage)
 public:
  enum class BodyParts { Body = 0, Head = 1, Heart = 2, Lung = 3 };

  BodyParts bodyPart = BodyParts::Body;
  engine::Ref<AnimalController> animalController;  ///< found in the parents at start when not set

  void OnFirstFrame() override {
    if (!animalController) animalController = node().GetComponentInParent<AnimalController>();
  }
};
