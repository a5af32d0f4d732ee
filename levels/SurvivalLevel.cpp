/*
 * Fills one stage with animals some time after its object is activated. OnEnable schedules
 * InstantiateAnimals, which picks random templates from the ring and passes them to Spawn; the
 * resulting copies are listed so that DestroyAnimals can remove them when the ring has moved on.
 */
#include "levels/SurvivalLevel.h"

#include "enemies/AnimalController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/HudMenuManager.h"
#include "levels/SurvivalLevelsManager.h"

void SurvivalLevel::RegisterMethods(engine::MethodTable& m) {
  m.Add("InstantiateAnimals", &SurvivalLevel::InstantiateAnimals);
  m.Add("DestroyAnimals", &SurvivalLevel::DestroyAnimals);
}

void SurvivalLevel::OnEnable() {
  const SurvivalLevelsManager* ring = SurvivalLevelsManager::instance.Get();
  // Without a ring the short delay applies too; InstantiateAnimals then logs the missing ring.
  const bool first = !ring || ring->currentSurvivalLevel == 0;
  CallLater("InstantiateAnimals", first ? kFirstStageDelay : kStageDelay);
}

engine::Node* SurvivalLevel::Spawn(engine::Node& templ, int root, bool attacker) {
  // The copy is made switched off so that its set-up runs only once its way points are in place.
  const bool templateActive = templ.activeSelf();
  if (templateActive) templ.SetActive(false);
  engine::Node* animal = engine::Instantiate(templ, templ.transform.position(), templ.transform.rotation());
  // The template gets its own state back at once; the copy stays off until its fields are filled.
  if (templateActive) templ.SetActive(true);
  if (auto* controller = animal->GetComponent<AnimalController>()) {
    controller->wayPointPos = root;
    controller->WayPointRoot = wayPointsForThatLevel[static_cast<size_t>(root)];
    if (attacker) {
      controller->attackWayPointRoot = attackWayPoints;
      if (attackStartSeconds > 0) {
        controller->canAttack = true;
        controller->CallLater("StartAttack", attackStartSeconds);
      }
    }
  } else {
    engine::Log::Error("SurvivalLevel ", name(), ": animal ", templ.name, " has no AnimalController");
  }
  animal->SetActive(true);
  _animalsList.emplace_back(animal);
  return animal;
}

void SurvivalLevel::InstantiateAnimals() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->RegisteredEnemyToKill = RegisterEnemyToKill;
  SurvivalLevelsManager* ring = SurvivalLevelsManager::instance.Get();
  // Follows the new kill target, so the ring accepts another change only once the used-up target
  // has been replaced. It also precedes the template checks, so a stage that fails to create
  // animals does not keep the ring locked.
  if (ring) ring->StageSpawned();
  if (!ring) {
    engine::Log::Error("SurvivalLevel ", name(), ": no survival ring to take the animals from");
    return;
  }
  const auto& ordinary = ring->animals;
  const auto& attackers = ring->attackingAnimals;
  const int roots = static_cast<int>(wayPointsForThatLevel.size());
  int root = 0;
  if (animalAttackMission) {
    // Only the templates from kFirstAttackingTemplate on attack; the scene keeps more than that many.
    const int count = static_cast<int>(attackers.size());
    // With 5 roots and attackingAnimalsCount 2, roots 0 and 1 get attackers and the second loop
    // goes on from root 2. A count above the number of roots stops at the last root.
    for (; root < attackingAnimalsCount && root < roots; ++root) {
      if (count <= kFirstAttackingTemplate) {
        engine::Log::Error("SurvivalLevel ", name(), ": the ring has no attacking animal template from index ",
                           kFirstAttackingTemplate);
        // Leaves `root` where it is, so the ordinary animals take over this root and the rest.
        break;
      }
      engine::Node* templ = attackers[static_cast<size_t>(engine::Random::Int(kFirstAttackingTemplate, count))].Get();
      if (templ) Spawn(*templ, root, true);
    }
  }
  for (; root < roots; ++root) {
    if (ordinary.empty()) {
      engine::Log::Error("SurvivalLevel ", name(), ": the ring has no animal templates");
      return;
    }
    engine::Node* templ = ordinary[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(ordinary.size())))].Get();
    // An empty template entry leaves its root without an animal, as the loop still advances.
    if (templ) Spawn(*templ, root, false);
  }
}

void SurvivalLevel::DestroyAnimals() {
  for (const auto& listed : _animalsList) {
    if (engine::Node* animal = listed.Get()) engine::Destroy(animal, kDestroyStep);
  }
}
