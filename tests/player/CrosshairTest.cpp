/*
 * Steps the crosshair controller through frames with simulated touch input, and checks where the
 * crosshair image and the chest aim target end up. Following an enemy and aiming by hand exclude
 * each other, and the hold time decides between them: the crosshair follows until that moment, and
 * the stick takes over one second after it. Setting an enemy or seeing it move pushes the hold
 * time forward, unless the player has already aimed by hand. Times are therefore measured from a
 * call or a press rather than from the start of a test. The last two tests cover the pulse
 * animation and the simple on and off switches.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UiRect.h"
#include "player/CrossHairAnimator.h"
#include "player/CrosshairOff.h"
#include "player/CrosshairOn.h"
#include "player/ZRCrossHairController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A camera 10 m behind the origin looking along +z at a 1920 x 1080 screen, a crosshair image, and an
// enemy point straight ahead (on the screen's centre).
class Crosshair : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Node* cam = Make("PlayerCamera");
    cam->transform.SetLocalPosition({0, 1, -10});
    camera_ = cam->AddComponent<Camera>();
    image_ = &UiRect::Of(*Make("Crosshair"));
    enemy_ = Make("EnemyChest");
    enemy_->transform.SetLocalPosition({0, 1, 0});
    // Left at the origin; the controller moves it to the point the crosshair's ray meets.
    aim_ = Make("ChestAimTarget");
    controller_ = Make("CrosshairController")->AddComponent<ZRCrossHairController>();
    controller_->crosshair = image_;
    controller_->mainCamera = camera_;
    controller_->ikTarget = aim_;
    Frames(1);  // the controller's first frame hides the crosshair
  }

  // Measured from the screen's centre, so the edges are at 960 and 540 either way; tests subtract
  // these from screen pixels to compare.
  Vec2 Pos() const { return image_->anchoredPosition; }
  bool Shown() const { return image_->node().activeSelf(); }
  // Presses "Zoom" (seen next frame) and keeps it held.
  void PressZoom() {
    TouchInput::SetButtonDown("Zoom");
    Frames(1);
  }
  // Runs frames until `seconds` of game time have passed since `from`.
  void RunTo(float from, float seconds) {
    while (Time::time() < from + seconds) Frames(1);
  }

  Camera* camera_ = nullptr;
  UiRect* image_ = nullptr;
  Node* enemy_ = nullptr;
  Node* aim_ = nullptr;
  ZRCrossHairController* controller_ = nullptr;
};

}  // namespace

// No frame runs after the calls here, so everything checked happens inside SetEnemy itself.
TEST_F(Crosshair, SetEnemyShowsHidesOrPlacesTheSniperCrosshair) {
  EXPECT_FALSE(Shown()) << "hidden when the controller starts";
  controller_->SetEnemy(enemy_, true);
  EXPECT_TRUE(Shown());
  // The hold time is a point on the game clock, not a duration: following is armed for 0.3 s from
  // now.
  EXPECT_FLOAT_EQ(controller_->holdTime(), Time::time() + 0.3f);
  controller_->SetEnemy(nullptr, false);
  EXPECT_FALSE(Shown());

  controller_->isSniper = true;
  enemy_->transform.SetLocalPosition({2, 1.5f, 0});
  controller_->SetEnemy(enemy_, true);
  EXPECT_FALSE(Shown()) << "a sniper crosshair waits for the zoom";
  Vec3 screen = camera_->WorldToScreenPoint(enemy_->transform.position());
  // A sniper crosshair is put on the enemy at once instead of gliding there, even though it is
  // still hidden.
  EXPECT_NEAR(Pos().x, screen.x - 960, 1e-3);
  EXPECT_NEAR(Pos().y, screen.y - 540, 1e-3);
  // Goes the other way, from the centred position back to screen pixels, as needed for casting a
  // ray.
  EXPECT_NEAR(controller_->CrosshairScreenPoint().x, screen.x, 1e-3);
}

TEST_F(Crosshair, GlidesTowardTheEnemyAndParksOffScreenWhenItIsBehind) {
  enemy_->transform.SetLocalPosition({3, 1, 0});
  controller_->SetEnemy(enemy_, true);
  Frames(1);
  Vec3 screen = camera_->WorldToScreenPoint(enemy_->transform.position());
  float wanted = screen.x - 960;
  // The image starts at the centre, so the first step is 5/60 of the whole distance.
  EXPECT_NEAR(Pos().x, wanted * (5.0f / 60.0f), 1e-3) << "one frame covers smoothSpeed x frame time of the way";
  Frames(180);
  EXPECT_NEAR(Pos().x, wanted, 0.01);

  enemy_->transform.SetLocalPosition({5000, 1, 0});  // far right: the target is clamped to the screen's edge
  Frames(240);
  EXPECT_NEAR(Pos().x, 960, 0.01);

  enemy_->transform.SetLocalPosition({0, 1, -20});  // behind the camera
  Frames(1);
  // A point behind the camera has no usable screen position. The screen point (-1000, -1000) is
  // used instead and applied without gliding, giving (-1960, -1540); a glide would sweep the
  // crosshair across the view.
  EXPECT_EQ(Pos(), (Vec2{-1000 - 960, -1000 - 540}));
}

// Covers the two waits and the limit of hand aim. The enemy stands at the centre, so before the
// stick takes over both following and standing still give x = 0.
TEST_F(Crosshair, HandAimWaitsForTheHoldThenMovesTenPixelsAFrameUpToTheEdge) {
  controller_->SetEnemy(enemy_, true);
  Frames(60);  // settled on the enemy at the centre, re-arm long past
  PressZoom();
  const float pressed = controller_->holdTime();
  // With the earlier 0.3 s used up, the press itself restarts the hold time at the present moment.
  EXPECT_FLOAT_EQ(pressed, Time::time());
  TouchInput::SetAxis("Mouse X", 1);
  RunTo(pressed, 0.9f);
  EXPECT_NEAR(Pos().x, 0, 1e-3) << "0.9 s into the hold the stick does nothing";
  EXPECT_FALSE(controller_->isPlayerChangedPosition);

  // Past the one second wait. The exact position depends on how many frames have fallen in the
  // last 0.1 s, so just its sign is checked and the next frame is measured against it.
  RunTo(pressed, 1.1f);
  float before = Pos().x;
  EXPECT_GT(before, 0);
  Frames(1);
  EXPECT_NEAR(Pos().x - before, 10, 1e-3);
  EXPECT_TRUE(controller_->isPlayerChangedPosition);
  // 120 frames at 10 pixels would be 1200, more than the 960 available, so the limit is certainly
  // reached.
  Frames(120);
  EXPECT_FLOAT_EQ(Pos().x, 960) << "stopped at half the screen's width from the centre";

  TouchInput::SetAxis("Mouse X", 0);
  // Following would pull the image back to the enemy at the centre, so an unchanged position shows
  // that it is still off.
  Frames(30);
  EXPECT_FLOAT_EQ(Pos().x, 960) << "a hand-aimed crosshair stays while the button is held";
}

// A step is the stick value times 10 pixels. A value of 0.2 either way still counts as resting,
// while 0.25 gives the full 2.5 and not just the part above the dead zone.
TEST_F(Crosshair, StickValuesInsideTheDeadZoneAreIgnored) {
  struct Case {
    const char* axis;
    float value;
    Vec2 step;  // expected move per frame
  };
  const Case cases[] = {
      {"Mouse X", 0.2f, {0, 0}},     {"Mouse X", -0.2f, {0, 0}}, {"Mouse Y", 0.2f, {0, 0}},
      {"Mouse X", 0.25f, {2.5f, 0}}, {"Mouse Y", -1, {0, -10}},  {"Mouse X", -0.5f, {-5, 0}},
  };
  image_->node().SetActive(true);  // no enemy: nothing follows, nothing re-arms
  PressZoom();
  RunTo(controller_->holdTime(), 1.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
    // Put back to the centre so that the position after the frame is the step itself.
    image_->anchoredPosition = {0, 0};
    TouchInput::SetAxis(c.axis, c.value);
    Frames(1);  // seen from the next frame on
    EXPECT_NEAR(Pos().x, c.step.x, 1e-4);
    EXPECT_NEAR(Pos().y, c.step.y, 1e-4);
    TouchInput::SetAxis(c.axis, 0);
    // Lets the zero take effect, so that this axis does not add to the step of the next case.
    Frames(1);
  }
}

// One enemy and one button are carried through four situations, and each builds on the hold time
// left by the one before.
TEST_F(Crosshair, ANewOrMovedEnemyRearmsFollowingUnlessThePlayerAimedByHand) {
  controller_->SetEnemy(enemy_, true);
  PressZoom();
  RunTo(controller_->holdTime(), 1.5f);  // held past the hold time: following has stopped

  // A new enemy while "Zoom" stays held: the stick waits 0.3 s + 1 s from the call.
  Node* next = Make("NextEnemy");
  next->transform.SetLocalPosition({1, 1, 0});
  controller_->SetEnemy(next, true);
  const float called = Time::time();
  TouchInput::SetAxis("Mouse Y", 1);
  // SetEnemy puts the hold time at 0.3 s and the stick waits one second more. The checks at 1.25 s
  // and 1.35 s lie on either side of that 1.3 s, with room for whole frames.
  RunTo(called, 1.25f);
  EXPECT_FALSE(controller_->isPlayerChangedPosition) << "no hand aim before 1.3 s";
  RunTo(called, 1.35f);
  EXPECT_TRUE(controller_->isPlayerChangedPosition);

  // Aimed by hand: the enemy walking off does not re-arm.
  TouchInput::SetAxis("Mouse Y", 0);
  Frames(1);
  float hold = controller_->holdTime();
  next->transform.SetLocalPosition({2, 1, 0});
  Frames(5);
  // The enemy moved a full metre, far more than the following slack, so it is hand aim that keeps
  // the hold time from changing.
  EXPECT_FLOAT_EQ(controller_->holdTime(), hold);

  // A fresh press clears hand aim; an enemy that moves more than 0.25 m then restarts following.
  TouchInput::SetButtonUp("Zoom");
  // The release must be seen in a frame of its own, otherwise the button would count as still held
  // and no new press would be noticed.
  Frames(1);
  PressZoom();
  EXPECT_FALSE(controller_->isPlayerChangedPosition);
  RunTo(controller_->holdTime(), 1.1f);
  next->transform.SetLocalPosition({2.2f, 1, 0});  // 0.2 m: within the following slack
  Frames(1);
  // More than a second old, so the hold time is still the one set by the press.
  EXPECT_LT(controller_->holdTime(), Time::time() - 1.0f);
  next->transform.SetLocalPosition({2.5f, 1, 0});  // 0.5 m from where it was last followed
  Frames(1);
  EXPECT_FLOAT_EQ(controller_->holdTime(), Time::time() + 0.3f);
}

// Movement of the enemy postpones hand aim. Two checks, 1.35 s and 2.1 s after the call, tell
// apart an enemy that stands, one that never stops and one that stops in between.
TEST_F(Crosshair, ASniperCrosshairCanBeAimedByHandOnceItsEnemyStandsStill) {
  struct Case {
    const char* what;
    float stepAt;       // seconds after SetEnemy the enemy starts moving (< 0: never)
    int stepFrames;     // frames it keeps moving
    Vec3 perFrame;      // metres a frame
    bool aimAt1_35;     // hand aim possible 1.35 s after SetEnemy
    bool aimAt2_1;      // ... and 2.1 s after it
  };
  // At 0.05 m a frame the walker passes the 0.25 m slack about every six frames, so its hold time
  // keeps being renewed. The single step re-arms at about 0.5 s, which allows hand aim from
  // roughly 0.5 + 0.3 + 1 = 1.8 s, between the two checks.
  const Case cases[] = {
      {"standing where it was placed", -1, 0, {0, 0, 0}, true, true},
      {"walking all the time", 0, 1000, {0.05f, 0, 0}, false, false},
      {"one 0.5 m step half a second in, then standing", 0.5f, 1, {0.5f, 0, 0}, false, true},
  };
  controller_->isSniper = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the hold of the previous case, so that the press below is a fresh one and clears its
    // hand aim.
    TouchInput::SetButtonUp("Zoom");
    TouchInput::SetAxis("Mouse X", 0);
    Frames(2);
    Node* target = Make("SniperTarget");
    target->transform.SetLocalPosition({1, 1, 0});
    controller_->SetEnemy(target, true);
    const float called = Time::time();
    image_->node().SetActive(true);  // the zoom shows the sniper crosshair
    TouchInput::SetAxis("Mouse X", 1);
    PressZoom();
    int moved = 0;
    bool checkedEarly = false;
    while (Time::time() < called + 2.1f) {
      // The frame count limits the movement: the third case moves once and then stands, while the
      // second never uses up its 1000 frames in 2.1 s.
      if (c.stepAt >= 0 && Time::time() >= called + c.stepAt && moved < c.stepFrames) {
        target->transform.SetLocalPosition(target->transform.localPosition() + c.perFrame);
        ++moved;
      }
      Frames(1);
      // Frame times rarely land on 1.35 s exactly, so the check is made once, in the first frame
      // at or after it.
      if (!checkedEarly && Time::time() >= called + 1.35f) {
        checkedEarly = true;
        EXPECT_EQ(controller_->isPlayerChangedPosition, c.aimAt1_35) << "1.35 s after SetEnemy";
      }
    }
    EXPECT_EQ(controller_->isPlayerChangedPosition, c.aimAt2_1) << "2.1 s after SetEnemy";
  }
}

// The aim target follows the crosshair's ray into the world, so what the character points at
// agrees with what the player sees.
TEST_F(Crosshair, MovesTheChestAimTargetToWhereItsRayMeetsTheWorld) {
  controller_->SetEnemy(enemy_, true);
  Frames(1);
  Ray ray = camera_->ScreenPointToRay(controller_->CrosshairScreenPoint());
  Vec3 far = ray.GetPoint(100);
  EXPECT_NEAR(Vec3::Distance(aim_->transform.position(), far), 0, 1e-3) << "nothing hit: 100 m along the ray";

  Node* wall = Make("Wall");
  // Centred at z = 5 and 1 thick, so its front face, where the ray arrives, is at 4.5.
  wall->transform.SetLocalPosition({0, 0, 5});
  wall->AddComponent<BoxCollider>()->SetSize({20, 20, 1});
  Frames(1);
  EXPECT_NEAR(aim_->transform.position().z, 4.5f, 1e-3);

  controller_->SetEnemy(nullptr, false);
  // An arbitrary place off the ray, so that any write by the controller would show.
  aim_->transform.SetLocalPosition({7, 7, 7});
  Frames(1);
  EXPECT_EQ(aim_->transform.position(), (Vec3{7, 7, 7})) << "a hidden crosshair leaves the aim target alone";
}

TEST_F(Crosshair, AnimatorStopResetsTheScaleAndPausesThePulse) {
  Node* image = &image_->node();
  image->SetActive(true);
  auto* pulse = image->AddComponent<TweenAnimation>();
  pulse->kind = TweenAnimation::Kind::Scale;
  pulse->endValue = {1.3f, 1.3f, 1};
  // Repeats without end, so the pulse cannot have finished by itself when it is found stopped.
  pulse->loops = -1;
  auto* animator = image->AddComponent<CrossHairAnimator>();
  animator->crosshairAnimation = pulse;
  animator->rectTransform = image_;
  Frames(10);
  EXPECT_TRUE(pulse->tween().IsPlaying());
  // Called by name, as an animation event would. It must be found, since the checks after it
  // depend on its effect.
  ASSERT_TRUE(image->CallMethod("OnStopAnimation"));
  // The reset writes 0 for z, which does not matter to a flat image but must be expected here.
  EXPECT_EQ(image->transform.localScale(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(pulse->tween().IsPlaying());
  // A pulse that was still running would write its own scale again within these frames.
  Frames(5);
  EXPECT_EQ(image->transform.localScale(), (Vec3{1, 1, 0}));
}

TEST_F(Crosshair, OnAndOffSwitchesFollowTheirObject) {
  Node* cross = Make("Scope");
  Node* offHolder = Make("SniperOverlay");
  // Both holders are inactive before their component is added, so that neither switch acts until
  // its holder is turned on below.
  offHolder->SetActive(false);
  offHolder->AddComponent<CrosshairOff>()->Crosshair = cross;
  Node* onHolder = Make("AimPanel");
  onHolder->SetActive(false);
  onHolder->AddComponent<CrosshairOn>()->Crosshair = cross;

  offHolder->SetActive(true);
  EXPECT_FALSE(cross->activeSelf());
  offHolder->SetActive(false);
  // The off switch undoes itself when its holder goes away, unlike the on switch checked at the
  // end.
  EXPECT_TRUE(cross->activeSelf());
  // Hidden by hand, so that the on switch has something to change.
  cross->SetActive(false);
  onHolder->SetActive(true);
  EXPECT_TRUE(cross->activeSelf());
  onHolder->SetActive(false);
  EXPECT_TRUE(cross->activeSelf()) << "switching the holder off leaves the crosshair on";
}
