#pragma once
// The fixture of the survival scenario tests: the real "Survival" scene loaded after the start-up (for
// the persistent holders) as the menu loads it, play started, and helpers to kill the current stage's
// animals and to wait for the walk to the next stage point.
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "enemies/AnimalController.h"
#include "enemies/SocideBoomber.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "levels/HudMenuManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/first_person/FirstPersonPlayer.h"

namespace testing_support {

class SurvivalTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    host().LoadSceneNow(content::kStartupScene);
    Frames(1);
    MConstants::CurrentGameMode = MConstants::GAME_MODES::SURVIVAL_MODE;
    host().LoadSceneNow(MConstants::Env_Survival);
    Seconds(1.2);  // play has started and the first stage's animals are out
  }

  /// Switches off the random spawner (and removes what it spawned) and the gunners, for tests of the
  /// ring and its people.
  void QuietScene() {
    for (const char* name : {"WaveDataController", "MachineGunPost", "GunnerHelicopter"}) {
      if (engine::Node* n = engine::FindNode(name)) n->SetActive(false);
    }
    for (SocideBoomber* bomber : engine::FindAllOfType<SocideBoomber>(true)) engine::Destroy(&bomber->node());
    Frames(1);
  }
  SurvivalLevelsManager& Ring() { return *SurvivalLevelsManager::instance.Get(); }
  HudMenuManager& Hud() { return *HudMenuManager::instance.Get(); }
  FirstPersonPlayer& Player() { return *FirstPersonPlayer::instance.Get(); }

  /// The live hunted animals.
  std::vector<AnimalController*> Alive() {
    std::vector<AnimalController*> animals = engine::FindAllOfType<AnimalController>();
    std::erase_if(animals, [](AnimalController* a) { return a->killed || a->isDummyAnimal; });
    return animals;
  }
  /// Kills `n` live animals (all when n < 0), each by a hit of its whole health; returns how many.
  int KillAnimals(int n = -1) {
    int killed = 0;
    for (AnimalController* a : Alive()) {
      if (n >= 0 && killed >= n) break;
      a->TakeDamage(a->health);
      ++killed;
    }
    return killed;
  }
  /// Waits until the player has arrived at the next stage point and its animals are out.
  bool ArriveAtNextStage(double maxSeconds = 40) {
    if (!RunUntil([] { return MConstants::AutoMove; }, 10)) return false;
    return RunUntil([&] { return !MConstants::AutoMove && !Ring().changing() && !Alive().empty(); }, maxSeconds);
  }
};

}  // namespace testing_support
