#pragma once
// The fixture of the hunting-level tests: the content host with a scene loaded for a mode and level
// as the menus load it, and the hunted animals it holds.
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/StartupScene.h"
#include "core/PlayerDataController.h"
#include "engine/ui/Ui.h"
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
  /// Starts savanna level 4 of the "Island" scene as a person does, from the start-up scene's holders
  /// and services to the briefing's begin tap and the start of play: the record's last unlocked
  /// savanna level, two gazelles, nothing timed or fighting back.
  void BeginSavannaLevel4() {
    host().LoadSceneNow(content::kStartupScene);
    Frames(1);
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    record.LastUnlockedLevel_Mode3 = record.currentSelectLevel_Mode3 = 4;
    MConstants::CurrentGameMode = Mode::MODE3_Savanna;
    MConstants::CurrentLevelNumber = 4;
    host().LoadSceneNow("Island");
    Seconds(1.2);
    ASSERT_EQ(engine::Ui::ClickByPath("HUD/Briefing/BeginButton"), engine::ClickResult::Clicked);
    Seconds(1.1);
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
