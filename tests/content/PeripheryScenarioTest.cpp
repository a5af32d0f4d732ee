// The small components in the real scenes: the thermal view's pass on the hunting camera, the target
// range of a hunting level, the low-memory guard leaving a level, loading bars, and the zoomed rifle's
// hand events.
#include <gtest/gtest.h>

#include "HuntingFixture.h"
#include "core/Loading.h"
#include "core/MangoTrowerCTRL.h"
#include "core/ThermalNightVisionImageEffect.h"
#include "core/ThrowBottles.h"
#include "core/ZRLowMemoryHandler.h"
#include "engine/Device.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "player/MuzzleCTRL.h"
#include "player/SpineRecoil.h"
#include "player/ZRFPSWeapon.h"

namespace {

using engine::ClickResult;
using engine::Ui;
using testing_support::HuntingTest;

// Begin and Find spare the tests repeated setup, while loading a level stays with each test
// because the scene, mode and level number differ. The last test loads a campaign scene through
// the host and never calls Begin.
class Periphery : public HuntingTest {
 protected:
  // Begin is called after Load and presses the briefing's button once it is active in the
  // hierarchy, waiting up to 3 seconds for it. An ASSERT that fails in here leaves only this
  // helper, so the calling test still runs on and fails again at its own checks.
  void Begin() {
    const std::string button = "HUD/Briefing/BeginButton";
    ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().Find(button)->activeInHierarchy(); }, 3));
    ASSERT_EQ(Ui::ClickByPath(button), ClickResult::Clicked);
  }
  // Gives the first match in FindAll's order, or null when the scene has none, so callers assert
  // the result before using it. With several components of the type, the order of the scene
  // decides which one a test gets.
  template <typename T>
  T* Find() {
    std::vector<T*> all;
    host().ActiveScene().FindAll(all, true);
    return all.empty() ? nullptr : all.front();
  }
};

TEST_F(Periphery, TheThermalButtonPutsTheThermalPassOnTheHuntingCamera) {
  Load("IslandNight", Mode::MODE3_Savanna, 2);
  Begin();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  auto* thermal = camera->node().GetComponent<ThermalNightVisionImageEffect>();
  ASSERT_TRUE(thermal);
  EXPECT_FALSE(thermal->enabled());
  const auto* source = camera->node().GetComponent<engine::AudioSource>();
  // The count is compared as a difference, so sounds this source played before the tap do not
  // matter.
  const int plays = source->playCount();
  ASSERT_EQ(Ui::ClickByPath("HUD/Controls/ThermalButton"), ClickResult::Clicked);
  Frames(2);
  EXPECT_TRUE(thermal->enabled());
  EXPECT_EQ(source->playCount(), plays + 1) << "the activation sound";
  // An enabled component alone would not prove that the pass ran. The shader of the last blit
  // does, which is why frames are run between the tap and this check.
  EXPECT_EQ(engine::Graphics::LastBlit().shader, ThermalNightVisionImageEffect::kShaderName);
  ASSERT_EQ(Ui::ClickByPath("HUD/Controls/ThermalButton"), ClickResult::Clicked);
  Frames(1);
  EXPECT_FALSE(thermal->enabled());
  // Read after the view has been switched on and off again, so it covers the state the camera is
  // left in.
  EXPECT_FLOAT_EQ(camera->CullDistance(14), 180) << "the scene's culling distances";
}

TEST_F(Periphery, ALevelWithATargetRangeThrowsBottlesThatComeBackAndLobsFruitThatGoesAway) {
  Load("Island", Mode::MODE3_Savanna, 5);
  Begin();
  auto* bottles = Find<ThrowBottles>();
  auto* fruit = Find<MangoTrowerCTRL>();
  ASSERT_TRUE(bottles && fruit);
  ASSERT_TRUE(bottles->isActiveAndEnabled()) << "the range belongs to the level being played";
  // The bottles fly, land on the ground and are thrown again; the fruit copies go after their flight.
  ASSERT_FALSE(bottles->bottles.empty());
  // The pool changes its order as bottles land, so the test holds on to this one bottle instead of
  // reading the front again.
  engine::Ref<engine::RigidBody> first = bottles->bottles.front();
  ASSERT_TRUE(RunUntil([&] { return first->node().activeSelf(); }, 3)) << "thrown";
  const engine::Vec3 from = first->node().transform.position();
  ASSERT_TRUE(RunUntil([&] { return !first->node().activeSelf(); }, 10)) << "it lands and waits again";
  EXPECT_EQ(bottles->bottles.back(), first) << "at the end of the pool";
  EXPECT_GT(engine::Vec3::Distance(first->node().transform.position(), from), 2.0f) << "after a flight";
  // Long enough for more than eight throws, so copies that were never removed would pile up well
  // past the limit checked below.
  Seconds(30);
  EXPECT_GT(fruit->throws(), 8);
  int inFlight = 0;
  // Counts root nodes that are copies and whose name starts with one of the two prefixes; rfind
  // with position 0 matches only at the start. A root named "ThrownMango(copy)" adds 1, and the
  // same name without "(copy)" adds 0.
  for (size_t i = 0; i < host().ActiveScene().rootCount(); ++i) {
    inFlight += host().ActiveScene().root(i)->name.find("(copy)") != std::string::npos &&
                (host().ActiveScene().root(i)->name.rfind("ThrownMango", 0) == 0 ||
                 host().ActiveScene().root(i)->name.rfind("ThrownBomb", 0) == 0);
  }
  EXPECT_LE(inFlight, 1);
}

TEST_F(Periphery, ASecondLowMemoryWarningLeavesTheHuntBehindTheLoadingOverlayWhoseBarFillsFromEmpty) {
  // The device figures are set before the level loads, so its components meet them from their
  // first frame.
  engine::DeviceProfile p;
  p.systemMemoryMB = 3000;
  engine::Device::SetProfile(p);
  // 2850 MB comes to 2,988,441,600 bytes, more than a 32-bit int can hold, so the product is
  // computed in 64 bits.
  engine::Device::SetMemoryUse(int64_t{2850} * 1048576, -1);
  Load("HuntingEnv_Green", Mode::MODE3_Savanna, 1);
  Begin();
  ASSERT_TRUE(Find<ZRLowMemoryHandler>());
  engine::Node* overlay = HudMenuManager::instance->tempLoading.Get();
  ASSERT_TRUE(overlay);
  Seconds(1);
  // No frame runs between the two warnings and their checks, so the handler has to react inside
  // the call itself.
  engine::Device::RaiseLowMemory();
  EXPECT_FALSE(overlay->activeSelf()) << "the first warning only lowers the quality";
  engine::Device::RaiseLowMemory();
  EXPECT_TRUE(overlay->activeSelf());
  auto* bar = overlay->GetComponent<Loading>();
  ASSERT_TRUE(bar);
  // Half is a loose bound: it rules out a bar that opens full without fixing the exact starting
  // value.
  EXPECT_LT(bar->loadingSlider->fillAmount(), 0.5f) << "the bar starts empty";
  ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().name() == "UIScene"; }, 2));
}

TEST_F(Periphery, TheZoomedRiflesShotFlashesItsMuzzleAndKicksItsArms) {
  // Set before the scene loads, so the scene starts with this level number.
  MConstants::CurrentLevelNumber = 1;
  host().LoadSceneNow("Desert01");
  Frames(2);
  auto* fps = Find<ZRFPSWeapon>();
  ASSERT_TRUE(fps);
  auto* muzzle = fps->node().GetComponent<MuzzleCTRL>();
  auto* recoil = fps->node().GetComponent<SpineRecoil>();
  ASSERT_TRUE(muzzle && recoil) << fps->node().name;
  fps->node().SetActive(true);
  fps->Show();
  Frames(10);
  // The shot is fired by a direct call, not through a button. The flash comes from an event in the
  // fire animation, so frames must pass before it can be seen.
  fps->OnFire({});
  Frames(2);
  EXPECT_TRUE(muzzle->muzzle->enabled()) << "the fire animation's first event";
  // The angle from identity measures how far the kick has turned the arms from rest, whatever the
  // axis.
  EXPECT_GT(engine::Quat::Angle(recoil->currentRecoil(), engine::Quat::Identity()), 0.5f);
  // The flash must be over within these 0.3 seconds; whether the arms have settled by then is not
  // checked.
  Seconds(0.3);
  EXPECT_FALSE(muzzle->muzzle->enabled());
}

}  // namespace
