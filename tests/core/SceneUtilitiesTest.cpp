// Scene utilities and time switches: the loading bar, template loaders, hidden objects, culling
// distances, weather, slow motion and its way back, and the screenshot keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/HideAndShow.h"
#include "core/LayerCullingScript.h"
#include "core/Loading.h"
#include "core/ResetTime.h"
#include "core/SceneController.h"
#include "core/ScreenShotTaker.h"
#include "core/TimeManager.h"
#include "core/WeatherEffcetManager.h"
#include "core/ZRSceneTemplateLoader.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Storage.h"
#include "engine/input/Keys.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using engine::Time;

class SceneUtilities : public testing_support::EngineTest {};

TEST_F(SceneUtilities, TheLoadingBarFillsFromEmptyOnEveryShowingWithinAFifteenthOfASecond) {
  engine::Node* popup = Make("LoadingPopup");
  // Inactive until the slider is assigned, so the first SetActive(true) below is a complete
  // showing.
  popup->SetActive(false);
  auto* loading = popup->AddComponent<Loading>();
  loading->loadingSlider = Make("Bar", popup)->AddComponent<engine::Image>();
  // The second showing proves that the bar starts over and does not keep the full state of the
  // first.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    popup->SetActive(true);
    EXPECT_FLOAT_EQ(loading->loadingSlider->fillAmount(), 0) << "empty as it shows";
    Frames(2);  // 1/30 s
    // Two of the four frames in 1/15 s put the bar near one half; the bounds leave room for the
    // exact frame in which it starts.
    EXPECT_GT(loading->loadingSlider->fillAmount(), 0.4f);
    EXPECT_LT(loading->loadingSlider->fillAmount(), 1.0f);
    Frames(2);  // past 1/15 s
    EXPECT_FLOAT_EQ(loading->loadingSlider->fillAmount(), 1);
    EXPECT_FALSE(loading->StartPercentage);
    Frames(10);
    EXPECT_FLOAT_EQ(loading->Percentage, 1) << "and stays full";
    popup->SetActive(false);
  }
}

TEST_F(SceneUtilities, TheLoadersCopyTheirTemplateOnceAndTheHiderSwitchesItsListOff) {
  engine::Node* original = Make("Content");
  original->SetActive(false);
  engine::Node* early = Make("Early");
  early->SetActive(false);
  // The node is still inactive, so the template is in place before the loader wakes.
  early->AddComponent<ZRSceneTemplateLoader>()->sceneTemplate = original;
  auto copies = [&] {
    int n = 0;
    // The comparison adds 1 for each root node whose name marks it as a copy, and 0 for the
    // others.
    for (size_t i = 0; i < scene().rootCount(); ++i) n += scene().root(i)->name == "Content (copy)";
    return n;
  };
  early->SetActive(true);
  EXPECT_EQ(copies(), 1) << "when created";
  // This node is active from the start, so its template can be set after AddComponent only because
  // the loader waits for its first frame.
  auto* late = Make("Late")->AddComponent<SceneController>();
  late->sceneTemplate = original;
  EXPECT_EQ(copies(), 1) << "the first-frame loader waits";
  Frames(3);
  // Three frames ran, yet only one copy was added: neither loader repeats its work.
  EXPECT_EQ(copies(), 2);

  auto* hider = Make("Hider")->AddComponent<HideAndShow>();
  engine::Node* a = Make("A");
  engine::Node* b = Make("B");
  // The null stands for an unassigned entry, which the hider has to pass over.
  hider->ToHide = {a, b, nullptr};
  Frames(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(SceneUtilities, TheCullingScriptSetsThreeLayerDistancesAndLeavesTheRestToTheFarPlane) {
  engine::Node* camNode = Make("Camera");
  auto* camera = camNode->AddComponent<engine::Camera>();
  // Set before the script runs, to show that the script replaces the distances already there:
  // layer 3 falls back to the far plane below.
  camera->layerCullDistances[3] = 50;
  camNode->AddComponent<LayerCullingScript>();
  Frames(1);
  EXPECT_FLOAT_EQ(camera->CullDistance(14), 180);
  EXPECT_FLOAT_EQ(camera->CullDistance(16), 100);
  EXPECT_FLOAT_EQ(camera->CullDistance(21), 80);
  EXPECT_FLOAT_EQ(camera->CullDistance(3), camera->farClipPlane);
  EXPECT_FLOAT_EQ(camera->CullDistance(0), camera->farClipPlane);
}

TEST_F(SceneUtilities, TheWeatherIsClearInFifteenDrawsOfTwentyAndAlwaysRainInRainMode) {
  auto clear = engine::Material::Make("ClearSky");
  auto rainy = engine::Material::Make("RainSky");
  int clearDays = 0;
  constexpr int kRuns = 2000;
  for (bool rainMode : {false, true}) {
    clearDays = 0;
    for (int i = 0; i < kRuns; ++i) {
      engine::Node* n = Make("Weather");
      auto* weather = n->AddComponent<WeatherEffcetManager>();
      weather->clearDaySkyBox = clear;
      weather->rainyDaySkyBox = rainy;
      weather->rainEffect = Make("Rain", n);
      weather->clearDayEffect = Make("Sun", n);
      weather->isRainMode = rainMode;
      // Ambient light is a global setting. Starting from black shows that the rain value checked
      // below was set in this run and is not left over from an earlier one.
      engine::RenderSettings::SetAmbientLight({0, 0, 0, 1});
      Frames(1);
      // The skybox tells which way the draw went; both effects then have to agree with it.
      const bool isClear = engine::RenderSettings::skybox() == clear;
      clearDays += isClear;
      EXPECT_EQ(weather->clearDayEffect->activeSelf(), isClear);
      EXPECT_EQ(weather->rainEffect->activeSelf(), !isClear);
      if (!isClear) {
        EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().r, 0.3088235f);
      }
      // Removed at once, so that thousands of weather nodes do not pile up and run along in later
      // frames.
      host().DestroyNow(n);
    }
    if (rainMode) {
      EXPECT_EQ(clearDays, 0);
    } else {
      // Of 2000 draws 1500 should be clear, and 80 either way are allowed. That is about four
      // standard deviations, so chance alone rarely fails the test.
      EXPECT_NEAR(clearDays, kRuns * 15 / 20, kRuns * 0.04);
    }
  }
}

TEST_F(SceneUtilities, SlowMotionComesBackToNormalOverTwoRealSecondsAndThenLeavesOtherTimeScalesAlone) {
  auto* manager = Make("TimeManager")->AddComponent<TimeManager>();
  manager->DoSlowmotion();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  // The normal fixed step of 0.02 s times the scale of 0.05.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.001f);
  Seconds(1.0);  // real seconds: the clock's frames are real time
  // The scale climbs by 0.5 per real second, so one second after 0.05 it stands at 0.55.
  EXPECT_NEAR(Time::timeScale(), 0.55f, 0.02f);
  EXPECT_NEAR(Time::fixedDeltaTime(), Time::timeScale() * 0.02f, 1e-6f) << "the fixed step follows";
  EXPECT_TRUE(RunUntil([] { return Time::timeScale() == 1.0f; }, 1.0));
  // From 0.05 to 1 is 0.95, which at 0.5 per second takes 1.9 s and not the full two.
  EXPECT_NEAR(host().clock().unscaledTime, 1.9, 0.05);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "back to the normal fixed step";

  Time::SetTimeScale(0.001f);  // the pause menu
  // A second's worth of frames: a manager still recovering would have raised the scale by about
  // 0.5.
  Frames(60);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f) << "a pause is not undone";

  manager->DoSlowmotion();
  Frames(10);
  // Ten frames in, the manager's own scale would be near 0.13. Finding another value, it has to
  // give up the recovery and leave 0.3 standing.
  Time::SetTimeScale(0.3f);  // the kill cam takes over during the way back
  Frames(60);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  // The fixed step returns to normal and does not follow the new scale, which would give 0.006.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(manager->recovering());
}

TEST_F(SceneUtilities, TheResetActionsSetHalfAndNormalSpeed) {
  auto* reset = Make("Reset")->AddComponent<ResetTime>();
  reset->ResetTimeScale();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  reset->ResetTimeScale2();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneUtilities, TheScreenshotKeysFreezeResumeAndSaveInsideTheDataFolder) {
  testing_support::TempFolder folder{"ombrelux-screens"};
  engine::Storage::SetDataFolder(folder.Path());
  Make("Shots")->AddComponent<ScreenShotTaker>();
  using engine::Key;
  using engine::Keys;
  Keys::Tap(Key::P);
  Keys::Tap(Key::S);  // the same frame: only the time scale changes
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  EXPECT_EQ(engine::ScreenCapture::CaptureCount(), 0);
  Frames(1);
  Keys::Tap(Key::R);
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  Keys::Tap(Key::S);
  Frames(2);
  // Stops here without a capture, since the path read next would then mean nothing.
  ASSERT_EQ(engine::ScreenCapture::CaptureCount(), 1);
  const std::filesystem::path shot = engine::ScreenCapture::LastPath();
  EXPECT_EQ(shot.parent_path(), std::filesystem::path(folder.Path()));
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Year first and each part padded with zeros, so sorting the files by name also sorts them by
  // time.
  EXPECT_EQ(ScreenShotTaker::ScreenshotPath(engine::DateTime(2026, 3, 4, 5, 6, 7)),
            folder.Path() + "/2026-03-04_05-06-07.png");
  // The data folder is a global setting that would otherwise stay in force for the tests that
  // follow.
  engine::Storage::SetDataFolder("");
}

}  // namespace
