#pragma once
// The fixture of the hunting-level tests: the content host with a scene loaded for a mode and level
// as the menus load it, the hunted animals it holds, and a scoped shot taken with the touch controls
// as a person takes it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/StartupScene.h"
#include "core/PlayerDataController.h"
#include "engine/ui/Ui.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/MachineGunCtrl.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/input/OnScreenControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/SmoothMouseLook.h"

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
  void TearDown() override {
    fingers_.LiftAll();
    ContentTest::TearDown();
  }

  /// The start-up scene's holders and services, as the game starts.
  void StartUp() {
    host().LoadSceneNow(content::kStartupScene);
    Frames(1);
  }
  /// Starts level `level` of `mode` in `scene` as a person does, from the start-up scene's holders and
  /// services (unless they are there) to the briefing's begin tap and the start of play.
  void BeginLevel(const std::string& scene, Mode mode, int level) {
    if (!PlayerDataController::Instance) StartUp();
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(scene);
    Seconds(1.2);
    ASSERT_EQ(engine::Ui::ClickByPath("HUD/Briefing/BeginButton"), engine::ClickResult::Clicked);
    Seconds(1.1);
  }
  /// Savanna level 4 of the "Island" scene as the record's last unlocked savanna level: two gazelles,
  /// nothing timed or fighting back.
  void BeginSavannaLevel4() {
    StartUp();
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    record.LastUnlockedLevel_Mode3 = record.currentSelectLevel_Mode3 = 4;
    BeginLevel("Island", Mode::MODE3_Savanna, 4);
  }
  /// The hunted animals of the active scene (decoration animals left out).
  std::vector<AnimalController*> Animals() {
    std::vector<AnimalController*> animals;
    host().ActiveScene().FindAll(animals, false);
    std::erase_if(animals, [](AnimalController* a) { return a->isDummyAnimal; });
    return animals;
  }

  /// Switches the level's gunners off, for tests of the animals alone that outlast the player's health
  /// under their fire.
  void QuietGunners() {
    for (MachineGunCtrl* post : engine::FindAllOfType<MachineGunCtrl>()) post->node().SetActive(false);
    for (DestroableHelicopterCtRL* heli : engine::FindAllOfType<DestroableHelicopterCtRL>()) heli->node().SetActive(false);
    Frames(1);
  }

  /// Where a shot at `zone` goes: the middle of its box, else its position.
  static engine::Vec3 AimPoint(const engine::Node& zone) {
    const auto* box = zone.GetComponent<engine::BoxCollider>();
    return box ? zone.transform.TransformPoint(box->center()) : zone.transform.position();
  }
  /// The crosshair's ray meets `zone` first.
  static bool Sighted(const engine::Camera& camera, const engine::Node& zone) {
    engine::RayHit hit;
    const engine::Transform& view = camera.node().transform;
    const uint32_t mask = engine::LayerMask::All & ~engine::LayerMask::Bit(11);
    return engine::Physics::Ray(view.position(), view.forward(), hit, 200, mask) && &hit.collider->node() == &zone;
  }
  /// Holds the fire button, turns the view with the look pad onto `zone` and lets go once the scope is
  /// up and the crosshair sits on the zone; false when it never did within `seconds`.
  bool ScopedShotAt(engine::Node& zone, double seconds = 6) {
    const double start = engine::Time::unscaledTime();
    if (!fingers_.Press("Fire", start)) return false;
    FirstPersonPlayer* player = FirstPersonPlayer::instance.Get();
    const float perUnit = SmoothMouseLook::instance->sensitivityAmt;
    bool sighted = false;
    while (engine::Time::unscaledTime() - start < seconds) {
      const engine::Camera* camera = engine::Camera::main();
      const engine::Vec3 local = camera->node().transform.InverseTransformDirection(AimPoint(zone) -
                                                                                   camera->node().transform.position());
      const float yaw = std::atan2(local.x, local.z) * engine::Rad2Deg;
      const float pitch = std::atan2(local.y, std::hypot(local.x, local.z)) * engine::Rad2Deg;
      sighted = Sighted(*camera, zone);
      if (sighted && player->zoomed && engine::Time::unscaledTime() - start > 0.6) break;
      EXPECT_TRUE(fingers_.Slide("Mouse X", std::clamp(0.35f * yaw / perUnit, -1.0f, 1.0f), 0.1));
      EXPECT_TRUE(fingers_.Slide("Mouse Y", std::clamp(0.35f * pitch / perUnit, -1.0f, 1.0f), 0.1));
      Frames(1);
    }
    fingers_.Slide("Mouse X", 0);
    fingers_.Slide("Mouse Y", 0);
    fingers_.Lift("Fire");
    Frames(2);
    return sighted;
  }
  /// Waits out the gun's time between shots.
  void Ready() { Seconds(1.6); }

  engine::Fingers fingers_;
};

}  // namespace testing_support
