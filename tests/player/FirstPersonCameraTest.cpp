// The hunting scenes' camera pieces: the objective camera's place and target models, the sniper zoom
// slider, the orbit camera and the organ-view camera.
#include <gtest/gtest.h>

#include <string>

#include "core/ThermalNightVisionImageEffect.h"
#include "engine/Scene.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Slider.h"
#include "levels/LevelFixture.h"
#include "levels/LevelsManager.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/ObjectiveCameraScript.h"
#include "player/first_person/OrbitCamera.h"
#include "player/first_person/OrgansCameraController.h"
#include "player/first_person/ZoomSlider.h"

using engine::Node;
using engine::Vec3;
using Mode = MConstants::GAME_MODES;

namespace {

// The objective camera is built with its node inactive, and tests activate it after choosing mode,
// scene and models, because its choices are made when it wakes.
class HuntingCameras : public testing_support::LevelTest {
 protected:
  /// The objective camera under a parent, 1, 2, 3 from it, with its thermal view on a child.
  ObjectiveCameraScript* ObjectiveCamera() {
    Node* parent = Make("CameraRoot");
    Node* n = Make("ObjectiveCamera", parent);
    n->SetActive(false);
    n->transform.SetLocalPosition({1, 2, 3});
    auto* script = n->AddComponent<ObjectiveCameraScript>();
    script->infraredScript = Make("Thermal", n)->AddComponent<ThermalNightVisionImageEffect>();
    return script;
  }
};

// The mode is looked at together with the scene. In these cases MODE1 and EXPERT_MODE go by the
// scene, while the other modes have a place of their own whatever the scene is: MODE3_Savanna
// takes the island view even in HuntingEnv_Green.
TEST_F(HuntingCameras, TheObjectiveCameraTakesItsPlaceByModeAndScene) {
  const Vec3 kept{1, 2, 3};
  const Vec3 green{647, 359.5f, 0};
  const Vec3 deadLand{608.4f, 359.79f, -22.4f};
  const Vec3 island{-77.3f, 364.5f, 131.9f};
  struct Case {
    Mode mode;
    const char* scene;
    Vec3 position;
    bool turned;        // turned to the island's view
    bool thermalShown;
  };
  // Night scenes share the place of their day scene. The kept rows show that a scene or mode
  // without a place leaves the camera where it was set up, and UnderWater hides the thermal view
  // in MODE1 but not in EXPERT_MODE.
  const Case cases[] = {
      {Mode::MODE1, "HuntingEnv_Green", green, false, true},
      {Mode::EXPERT_MODE, "DeadLand", deadLand, false, true},
      {Mode::MODE1, "DeadLandNight", deadLand, false, true},
      {Mode::EXPERT_MODE, "IslandNight", island, true, true},
      {Mode::MODE1, "UnderWater", kept, false, false},
      {Mode::EXPERT_MODE, "UnderWater", kept, false, true},
      {Mode::MODE2_Yelling, "Island", deadLand, false, true},
      {Mode::MODE3_Savanna, "HuntingEnv_Green", island, true, true},
      {Mode::MODE4_FLYING, "Island", kept, false, true},
      {Mode::MODE1, "Survival", kept, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(static_cast<int>(c.mode)));
    // An empty scene is enough, since the scene's name is what the camera goes by.
    engine::SceneRegistry::Register(c.scene, [](engine::Scene&) {});
    // Loaded before the camera is made, so the new camera belongs to this scene and finds its name
    // when activated.
    host().LoadSceneNow(c.scene);
    MConstants::CurrentGameMode = c.mode;
    ObjectiveCameraScript* camera = ObjectiveCamera();
    camera->node().SetActive(true);
    // The places are relative to the parent, so the local position is compared.
    EXPECT_LT(Vec3::Distance(camera->transform().localPosition(), c.position), 1e-4f);
    const float yaw = camera->transform().localEulerAngles().y;
    EXPECT_NEAR(yaw, c.turned ? 144.527f : 0.0f, 1e-3f);
    EXPECT_EQ(camera->infraredScript->node().activeSelf(), c.thermalShown);
    EXPECT_TRUE(camera->node().activeSelf());
  }
}

// The same three species are flagged in both modes, and the models start out active. A flying
// level touches just the birds, so a model left active there shows that it was skipped.
TEST_F(HuntingCameras, TheObjectiveCameraShowsTheLevelsSpeciesAndOnlyBirdsInFlyingLevels) {
  MakeManager(3, 0, 3);
  LevelsManager* levels = LevelsManager::instance.Get();
  for (const Mode mode : {Mode::MODE1, Mode::MODE4_FLYING}) {
    SCOPED_TRACE(static_cast<int>(mode));
    MConstants::CurrentGameMode = mode;
    // In flying mode the species come from the list of flying levels, so the flags must be set on
    // that level and not on the current one.
    Level* level = mode == Mode::MODE4_FLYING ? levels->flyingLevels[2].Get() : levels->currentLevel.Get();
    level->ObjectiveAnimals.lion = true;
    level->ObjectiveAnimals.owl = true;
    level->ObjectiveAnimals.spinosaurus = true;
    level->isInfraredMission = mode == Mode::MODE4_FLYING;
    ObjectiveCameraScript* camera = ObjectiveCamera();
    auto model = [&](const char* name) {
      Node* n = Make(name);
      return engine::Ref<Node>(n);
    };
    camera->lion = model("Lion");
    camera->owl = model("Owl");
    camera->eagle = model("Eagle");
    camera->zebra = model("Zebra");
    camera->Spinosaurus = model("Spinosaurus");
    camera->node().SetActive(true);
    Frames(1);
    EXPECT_EQ(ObjectiveCameraScript::instance.Get(), camera);
    EXPECT_EQ(camera->infraredMission, mode == Mode::MODE4_FLYING);
    EXPECT_TRUE(camera->owl->activeSelf());
    // Not flagged, and a bird, so it is switched off in both modes; the zebra below is not flagged
    // either, but is switched off just outside flying levels.
    EXPECT_FALSE(camera->eagle->activeSelf());
    const bool flying = mode == Mode::MODE4_FLYING;
    EXPECT_EQ(camera->zebra->activeSelf(), flying) << "outside flying levels every species is set";
    EXPECT_EQ(camera->lion->activeSelf(), true);
    EXPECT_EQ(camera->Spinosaurus->activeSelf(), true);
    camera->lion->SetActive(false);
  }
}

// The range comes from the sniper that is active, and the resulting field of view goes to all
// listed snipers.
TEST_F(HuntingCameras, TheZoomSliderSetsTheScopeFieldOfViewOfTheSnipers) {
  auto sniper = [&](const char* name, float zoomMax, bool active) {
    Node* n = Make(name);
    n->SetActive(active);
    n->AddComponent<FirstPersonWeapon>()->zoomFOV = 40;
    auto* range = n->AddComponent<GunScopeZoomValues>();
    range->zoomMin = 2;
    range->zoomMax = zoomMax;
    return n;
  };
  Node* shown = sniper("Sniper", 22, true);
  Node* stowed = sniper("Stowed", 18, false);
  Node* n = Make("ZoomSlider");
  n->SetActive(false);
  auto* slider = n->AddComponent<engine::Slider>();
  auto* zoom = n->AddComponent<ZoomSlider>();
  zoom->zoomslider = slider;
  zoom->Snipers = {shown, stowed};
  // Bound before activation, so that the value set on waking already passes through
  // ChangeZoomValue.
  slider->AddBinding(n, "ChangeZoomValue");
  n->SetActive(true);
  EXPECT_FLOAT_EQ(slider->minValue(), 2);
  // The stowed sniper's limit of 18 plays no part.
  EXPECT_FLOAT_EQ(slider->maxValue(), 22);
  EXPECT_FLOAT_EQ(zoom->SliderMax, 22);
  EXPECT_FLOAT_EQ(slider->value(), 22);
  // The slider starts at its top end. Moving it down by 10, from 22 to 12, widens the field of
  // view by 10, from 10 to 20, so a higher slider value means a closer view.
  EXPECT_FLOAT_EQ(shown->GetComponent<FirstPersonWeapon>()->zoomFOV, 10);
  slider->SetValue(12);
  EXPECT_FLOAT_EQ(shown->GetComponent<FirstPersonWeapon>()->zoomFOV, 20);
  EXPECT_FLOAT_EQ(stowed->GetComponent<FirstPersonWeapon>()->zoomFOV, 20) << "every sniper follows the slider";
}

// The first placement is immediate, with later moves eased. The target is turned so that an offset
// applied in world axes would be noticed.
TEST_F(HuntingCameras, TheOrbitCameraStartsBehindItsTargetAndFollowsItSmoothly) {
  Node* target = Make("Target");
  target->transform.SetPositionAndRotation({0, 0, 0}, engine::Quat::Euler(0, 90, 0));
  Node* n = Make("Orbit");
  n->SetActive(false);
  n->AddComponent<OrbitCamera>()->target = target;
  n->SetActive(true);
  Frames(1);
  // (0, 5, -10) in a target turned 90 degrees is (-10, 5, 0).
  EXPECT_LT(Vec3::Distance(n->transform.position(), {-10, 5, 0}), 0.05f);
  target->transform.SetPosition({0, 0, 20});
  Frames(1);
  const float first = n->transform.position().z;
  EXPECT_GT(first, 0);
  // Strictly between the old and the new place after one frame: it has begun to move but has not
  // jumped.
  EXPECT_LT(first, 20);
  Seconds(10);
  EXPECT_LT(Vec3::Distance(n->transform.position(), {-10, 5, 20}), 0.05f);
  // The camera looks 0.5 along x from the target, not at its centre; at this heading that is in
  // front of it.
  const Vec3 lookAt = Vec3(0.5f, 0, 20) - n->transform.position();
  // A dot product above 0.999 allows an error of about 2.5 degrees.
  EXPECT_GT(Vec3::Dot(n->transform.forward(), lookAt.Normalized()), 0.999f);
}

TEST_F(HuntingCameras, TheOrganCameraKeepsTheMainCamerasFieldOfView) {
  auto* main = Make("Main")->AddComponent<engine::Camera>();
  Node* n = Make("Organs");
  n->AddComponent<engine::Camera>();
  n->AddComponent<OrgansCameraController>()->mainCamera = main;
  // Changed after both cameras exist, so the value must be picked up while frames run and not just
  // once at set-up.
  main->fieldOfView = 23;
  Frames(2);
  EXPECT_FLOAT_EQ(n->GetComponent<engine::Camera>()->fieldOfView, 23);
}

}  // namespace
