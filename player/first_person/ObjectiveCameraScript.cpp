/*
 * Sets the scene of the pre-play target view in two independent steps. OnEnable runs at every
 * switch-on and picks a fixed local position from the game mode and, in two modes, the active
 * scene name. OnFirstFrame then asks PlayedLevel for the level and switches each species model on
 * or off from its ObjectiveAnimals flags. Both steps leave things as the scene has them when no
 * case or level matches.
 */
#include "player/first_person/ObjectiveCameraScript.h"

#include "core/MConstants.h"
#include "core/ThermalNightVisionImageEffect.h"
#include "engine/Engine.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"

using engine::Vec3;
using Mode = MConstants::GAME_MODES;

namespace {

const Vec3 kGreenPosition{647, 359.5f, 0};
const Vec3 kDeadLandPosition{608.4f, 359.79f, -22.4f};
const Vec3 kIslandPosition{-77.3f, 364.5f, 131.9f};
const Vec3 kIslandRotation{0, 144.527f, 0};

// An unset model reference is skipped, so a scene needs to wire only the models it has.
void Show(const engine::Ref<engine::Node>& model, bool shown) {
  if (engine::Node* n = model.Get()) n->SetActive(shown);
}

}  // namespace

void ObjectiveCameraScript::OnEnable() {
  const Mode mode = MConstants::CurrentGameMode;
  const std::string scene = engine::Scenes::ActiveName();
  auto place = [this](Vec3 position) { transform().SetLocalPosition(position); };
  // The island view is the one placement that also sets the rotation; the others keep the angle
  // the camera already has.
  auto placeIsland = [this] {
    transform().SetLocalPosition(kIslandPosition);
    transform().SetLocalEulerAngles(kIslandRotation);
  };
  // These two modes share scenes, so the scene name decides the place; the modes further down have
  // one place each and ignore the scene.
  if (mode == Mode::MODE1 || mode == Mode::EXPERT_MODE) {
    if (scene == MConstants::Env_1 || scene == MConstants::Env_1_Night) {
      place(kGreenPosition);
    } else if (scene == MConstants::Env_2 || scene == MConstants::Env_2_Night) {
      place(kDeadLandPosition);
    } else if (scene == MConstants::Env_3 || scene == MConstants::Env_3_Night) {
      placeIsland();
    } else if (mode == Mode::MODE1 && scene == MConstants::Env_UnderWater) {
      if (ThermalNightVisionImageEffect* effect = infraredScript.Get()) {
        // The effect's object goes; when the effect sits on the camera itself only the effect does.
        if (&effect->node() == &node()) {
          effect->SetEnabled(false);
        } else {
          effect->node().SetActive(false);
        }
      }
    }
  } else if (mode == Mode::MODE2_Yelling) {
    place(kDeadLandPosition);
  } else if (mode == Mode::MODE3_Savanna) {
    placeIsland();
  }
}

// Expert and flying levels are looked up by number in their own lists, while the other modes use
// the manager's currentLevel. The result may be null, which callers must check.
const Level* ObjectiveCameraScript::PlayedLevel() const {
  const LevelsManager* levels = LevelsManager::instance.Get();
  if (!levels) return nullptr;
  const Mode mode = MConstants::CurrentGameMode;
  if (mode == Mode::EXPERT_MODE || mode == Mode::MODE4_FLYING) {
    const auto& list = mode == Mode::EXPERT_MODE ? levels->expertLevels : levels->flyingLevels;
    // Level numbers count from 1: level 1 reads entry 0, while level 0 gives -1 and so no level.
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const int index = MConstants::CurrentLevelNumber - 1;
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
  }
  return levels->currentLevel.Get();
}

void ObjectiveCameraScript::OnFirstFrame() {
  instance = this;
  const Level* level = PlayedLevel();
  if (!level) return;
  infraredMission = level->isInfraredMission;
  const ObjectiveAnimals& wanted = level->ObjectiveAnimals;
  Show(duck, wanted.duck);
  Show(eagle, wanted.eagle);
  Show(owl, wanted.owl);
  Show(seagull, wanted.seagull);
  // A flying level asks only for birds; the other models keep their scene state.
  if (MConstants::CurrentGameMode == Mode::MODE4_FLYING) return;
  Show(buffalo, wanted.buffalo);
  Show(cheetah, wanted.cheetah);
  Show(cheetahBlack, wanted.cheetahBlack);
  Show(crocodile, wanted.crocodile);
  Show(elephant, wanted.elephant);
  Show(gazelle, wanted.gazelle);
  Show(gazelleDotted, wanted.gazelleDotted);
  Show(hipppo, wanted.hipppo);
  Show(hyena, wanted.hyena);
  Show(lion, wanted.lion);
  Show(rhino, wanted.rhino);
  Show(wildbeast, wanted.wildbeast);
  Show(wolf, wanted.wolf);
  Show(zebra, wanted.zebra);
  Show(Spinosaurus, wanted.spinosaurus);
  Show(Trex, wanted.Trex);
  Show(Triceratops, wanted.Triceratops);
  Show(Velociraptor, wanted.Velociraptor);
  Show(Ankylosaurus, wanted.Ankylosaurus);
}
