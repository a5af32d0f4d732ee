#pragma once
// The fixture of the hunting-level tests: the content host with a scene loaded for a mode and level
// as the menus load it, and the hunted animals it holds.
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace testing_support {

class HuntingTest : public ContentTest {
 protected:
  using Mode = MConstants::GAME_MODES;

  /// Loads `scene` for level `level` of `mode` and runs its first frames.
  void Load(const std::string& scene, Mode mode, int level) {
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(scene);
    Frames(2);
  }
  /// The hunted animals of the active scene (decoration animals left out).
  std::vector<AnimalController*> Animals() {
    std::vector<AnimalController*> animals;
    host().ActiveScene().FindAll(animals, false);
    std::erase_if(animals, [](AnimalController* a) { return a->isDummyAnimal; });
    return animals;
  }
};

}  // namespace testing_support
