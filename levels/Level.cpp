/*
 * Creates a level's animals from templates, matching each template to its path or spawn point by
 * list index. Decoration animals appear on the first frame, the hunted ones when
 * InstantiateAnimals is called. In a hunt-attack level the latter are also collected in
 * spawnedAnimals, which LevelsManager copies when the objective camera ends, so they must exist by
 * then to be provoked.
 */
#include "levels/Level.h"

#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"

namespace {

// Lists set up with fewer entries than the animals are allowed: index 2 in a list of two gives
// nullptr, as an empty entry does.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t index) {
  return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

void Level::RegisterMethods(engine::MethodTable& m) {
  m.Add("InstantiateAnimals", &Level::InstantiateAnimals);
  m.Add("ObjectiveCamDelay", &Level::ObjectiveCamDelay);
}

void Level::OnEnable() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) MissionInfoPanel = hud->missionInfoPanel;
  // Nothing in the game writes the objective today; a level keeps its own statement until it does.
  if (!MConstants::MissionObjective.empty()) missionStatement = MConstants::MissionObjective;
}

void Level::OnFirstFrame() {
  if (showDummyAnimals) {
    for (size_t i = 0; i < dummyAnimalsSpawnPoints.size(); ++i) {
      engine::Node* point = dummyAnimalsSpawnPoints[i].Get();
      engine::Node* templ = At(dummyAnimals, i);
      if (!point || !templ) {
        engine::Log::Error("Level ", name(), ": no decoration animal or spawn point ", static_cast<int>(i));
        continue;
      }
      // The copy becomes a child of its spawn point, so the zero local position and rotation below
      // put it exactly in the point's pose.
      engine::Node* animal = engine::Instantiate(*templ, point);
      animal->transform.SetLocalPosition(engine::Vec3::Zero());
      animal->transform.SetLocalRotation(engine::Quat::Identity());
      if (auto* controller = animal->GetComponent<AnimalController>()) controller->isDummyAnimal = true;
    }
  }
  for (auto& object : ObjectsToHide) {
    if (engine::Node* n = object.Get()) n->SetActive(false);
  }
}

void Level::InstantiateAnimals() {
  for (size_t i = 0; i < animals.size(); ++i) {
    engine::Node* templ = animals[i].Get();
    if (!templ) {
      engine::Log::Error("Level ", name(), ": animal template ", static_cast<int>(i), " is missing");
      continue;
    }
    // The copy is made switched off so that its set-up runs only once its way points are in place.
    const bool templateActive = templ->activeSelf();
    if (templateActive) templ->SetActive(false);
    engine::Node* animal = engine::Instantiate(*templ);
    // Restores only a template that was active before; the copy itself is switched on further down
    // in either case.
    if (templateActive) templ->SetActive(true);
    auto* controller = animal->GetComponent<AnimalController>();
    if (controller) {
      controller->wayPointPos = static_cast<int>(i);
      controller->WayPointRoot = At(wayPointsForThatLevel, i);
      if (animalAttackMission) {
        controller->attackWayPointRoot = At(attackWayPointsList, i);
      } else if (MConstants::CurrentGameMode == MConstants::GAME_MODES::MODE5_UNDERWATER && controller->health > 100) {
        // Outside attack missions, underwater animals with more than 100 health share the first
        // attack root: 150 health gets it, exactly 100 does not.
        controller->attackWayPointRoot = At(attackWayPointsList, 0);
      }
    } else {
      engine::Log::Error("Level ", name(), ": animal ", templ->name, " has no AnimalController");
    }
    animal->SetActive(true);
    // Animals without a controller still appear in the level but are left out of this list, since
    // the later provocation calls the controller.
    if (huntAnimalAttackMission && controller) spawnedAnimals.emplace_back(controller);
  }
}

void Level::ObjectiveCamDelay() {
  if (LevelsManager* manager = LevelsManager::instance.Get()) manager->StartObjectiveCamera();
}
