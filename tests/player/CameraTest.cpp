/*
 * Drives the player-side cameras through simulated frames and compares the resulting poses, fields
 * of view and materials with values worked out by hand. A test builds a small scene, sets the
 * component's fields, runs frames and then reads the transforms back. Expected easing amounts
 * assume a step of 1/60 s, so a rate of 5 covers 5/60 of the remaining way in one frame. Set-up
 * order matters: fields are filled in before the first frame or before the node is activated,
 * since that is when the components take up their starting state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Clock.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "levels/FollowWayPoints.h"
#include "levels/ZrPlayerUIController.h"
#include "player/CameraController.h"
#include "player/CameraZoomInOut.h"
#include "player/CoverShooterCamera.h"
#include "player/DynamicCameraFocus.h"
#include "player/StoryCamObstructionHandler.h"
#include "player/ZRCrossHairController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Stands in for the player side's zoom-control and air-strike switches, which it takes by name.
class PlayerSideProbe : public Component {
  ENGINE_COMPONENT(PlayerSideProbe)
 public:
  // The names in this table are what a call by name is matched against, so they must stay spelled
  // exactly as the callers spell them.
  static void RegisterMethods(MethodTable& m) {
    m.Add("ShowHideZoomControls", &PlayerSideProbe::ShowHideZoomControls);
    m.Add("ResetAfterAirStrike", &PlayerSideProbe::ResetAfterAirStrike);
  }
  void ShowHideZoomControls(bool show) { shown.push_back(show); }
  void ResetAfterAirStrike() { ++resets; }
  // Keeps the arguments in call order, so a test can check both how often the switch was thrown
  // and in which direction.
  std::vector<bool> shown;
  int resets = 0;
};

class Cameras : public testing_support::EngineTest {
 protected:
  // The player at `at` facing `yawDegrees`, and the follow camera on it.
  CameraController* Follow(Vec3 at, float yawDegrees) {
    // Kept in the fixture because tests later hand the player back to the camera or compare the
    // camera's target with it.
    player_ = Make("Player");
    player_->transform.SetLocalPosition(at);
    player_->transform.SetEulerAngles({0, yawDegrees, 0});
    Node* cam = Make("PlayerCamera");
    auto* follow = cam->AddComponent<CameraController>();
    follow->target = player_;
    // Offsets are in the target's own frame: 1.5 up and 2 behind. Nonzero, differing values let a
    // test tell the cover, aim and run views apart by position alone.
    follow->offset = {0, 1.5f, -2};
    follow->aimOffset = {0.5f, 1.6f, -1};
    follow->aimOffsetAdjustment = {0, 0.1f, 0};
    return follow;
  }
  Node* player_ = nullptr;
};

// Euler angles are read back as 0 to 360, while the expected pitches are signed: 315 becomes -45
// and 30 stays 30. One turn at most is taken off, which is enough for that range.
float WrapDegrees(float a) { return a > 180 ? a - 360 : a; }

}  // namespace

// The pitch field is clamped within one frame, whereas the camera's rotation eases after it, so
// the two are checked at different times. All cases share one camera, so a case starts from the
// pose the case before it left; both limits themselves are included to show that they pass
// unchanged.
TEST_F(Cameras, FollowPitchIsClampedToFortyFiveDegrees) {
  struct Case {
    float written;
    float shown;
  };
  const Case cases[] = {{60, 45}, {-70, -45}, {30, 30}, {45, 45}, {-45, -45}};
  CameraController* follow = Follow({0, 0, 0}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    follow->pitch = c.written;  // as the cover walker writes it
    Frames(1);
    EXPECT_FLOAT_EQ(follow->pitch, c.shown);
    // Four seconds let the rotation settle, even for the 90 degree swing from 45 to -45 between
    // the first two cases.
    Frames(240);
    EXPECT_NEAR(WrapDegrees(follow->transform().eulerAngles().x), c.shown, 0.01);
  }
}

// Walks one camera through cover, aim, run and cover again. The steps depend on each other: the
// run view overwrites the stored offset, and the last part checks that this is still in effect.
TEST_F(Cameras, FollowEasesTowardItsViewAtFiveAndTheRunViewAtTen) {
  CameraController* follow = Follow({2, 0, 3}, 90);
  Transform& cam = follow->transform();
  follow->yaw = 90;
  Frames(1);
  // At yaw 90 the offset (0, 1.5, -2) turns into (-2, 1.5, 0), so the spot is (0, 1.5, 3).
  Vec3 coverSpot = Vec3{2, 0, 3} + Quat::Euler(0, 90, 0) * Vec3{0, 1.5f, -2};
  // The camera node was never placed, so it starts at the origin and the first step is simply 5/60
  // of the spot: (0, 0.125, 0.25).
  EXPECT_NEAR(Vec3::Distance(cam.position(), coverSpot * (5.0f / 60.0f)), 0, 1e-4) << "a twelfth of the way";
  Frames(300);
  EXPECT_NEAR(Vec3::Distance(cam.position(), coverSpot), 0, 1e-3);

  // The aim view adds the adjustment to the cover spot's aim offset.
  follow->SetCamera(player_, {1, 1, -1}, true);
  Frames(300);
  // The height is 1 from the call plus 0.1 from the adjustment; turned by 90 degrees this puts the
  // camera at (1, 1.1, 2).
  EXPECT_NEAR(Vec3::Distance(cam.position(), Vec3{2, 0, 3} + Quat::Euler(0, 90, 0) * Vec3{1, 1.1f, -1}), 0, 1e-3);

  // The run view ignores the aim offset: (0, 0.5, -3) at the target's yaw + runAngle, rate 10.
  follow->pitch = 30;
  // Starting to run sets the yaw window at once, without a frame: 80 degrees to either side of the
  // target's yaw of 90, so 10 to 170.
  follow->StartMoving(true);
  EXPECT_NEAR(follow->minYawAngle, 90 - 80, 1e-4);
  EXPECT_NEAR(follow->maxYawAngle, 90 + 80, 1e-4);
  // Taken before the frame, because the single step checked below is a blend that starts from this
  // position.
  Vec3 before = cam.position();
  // The yaw of 65 is the target's 90 plus a run angle of -25.
  Vec3 runSpot = Vec3{2, 0, 3} + Quat::Euler(0, 65, 0) * Vec3{0, 0.5f, -3};
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(cam.position(), Vec3::Lerp(before, runSpot, 10.0f / 60.0f)), 0, 1e-4);
  // The pitch of 30 written before the run started is gone: the run view looks level.
  EXPECT_FLOAT_EQ(follow->pitch, 0);
  EXPECT_FLOAT_EQ(follow->yaw, 65);
  Frames(120);
  EXPECT_NEAR(Vec3::Distance(cam.position(), runSpot), 0, 1e-3);

  // Back in the cover view (at the target's own yaw) the run offset stays.
  follow->StartMoving(false);
  follow->SetCamera(player_, {}, false);
  Frames(300);
  EXPECT_NEAR(Vec3::Distance(cam.position(), Vec3{2, 0, 3} + Quat::Euler(0, 90, 0) * Vec3{0, 0.5f, -3}), 0, 1e-3);
  // The offset set up by Follow has been replaced for good, so a caller that wants the old cover
  // distance must write it again.
  EXPECT_EQ(follow->offset, CameraController::kRunOffset);
}

// The camera remembers the target it started with. Pointing it at a cover point changes the
// current target, and starting a run switches back to the player and takes the yaw from there.
TEST_F(Cameras, RunViewFollowsTheStartingTargetAgain) {
  CameraController* follow = Follow({0, 0, 0}, 0);
  // This frame runs while the player is still the target, before the cover point takes its place.
  Frames(1);
  Node* coverPoint = Make("CoverCamPoint");
  coverPoint->transform.SetLocalPosition({5, 0, 5});
  coverPoint->transform.SetEulerAngles({0, 40, 0});
  follow->SetCamera(coverPoint, {}, false);
  follow->StartMoving(false);
  EXPECT_FLOAT_EQ(follow->yaw, 40) << "the yaw is taken from the current target";
  follow->StartMoving(true);
  EXPECT_EQ(follow->target.Get(), player_);
  EXPECT_FLOAT_EQ(follow->yaw, 0);

  follow->target = nullptr;
  // Compared exactly, not within a tolerance: with no target not even a small easing step may
  // happen.
  Vec3 at = follow->transform().position();
  Frames(10);
  EXPECT_EQ(follow->transform().position(), at) << "without a target the camera stays";
}

// Covers one zoom cycle: ease in, fire while zoomed, settle, ease out. The culling mask switches
// within the call, while the field of view needs frames to follow.
TEST_F(Cameras, ZoomEasesTheFieldOfViewAndOnlySniperShotsKickIt) {
  Node* camNode = Make("PlayerCamera");
  auto* cam = camNode->AddComponent<Camera>();
  cam->fieldOfView = 60;
  auto* rig = camNode->AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>();
  // The controller has no transition that would use the trigger up, so after a shot it can still
  // be read back with GetBool.
  controller->Trigger("Fire").AddLayer("Base").AddState("Idle");
  rig->runtimeAnimatorController = controller;
  auto* zoom = camNode->AddComponent<CameraZoomInOut>();
  zoom->camera = cam;
  zoom->camAnimater = rig;
  zoom->minFOV = 30;  // the default weapon's zoom
  zoom->zoomInLayers = 0x0F;
  zoom->zoomOutLayers = 0xFF;
  Frames(1);
  // The resting field of view is taken from the camera's own 60, and this is what zooming out
  // later returns to.
  EXPECT_FLOAT_EQ(zoom->targetFieldOfView(), 60);

  zoom->SetCameraZoomInOut(true, false);
  EXPECT_EQ(cam->cullingMask, 0x0Fu);
  Seconds(1);
  // A frame closes 2/60 of the remaining gap, so after 60 frames (58/60)^60, about 0.13 of the 30
  // degrees, is left: roughly 33.9.
  const float eased = 60 - 30 * (1 - std::pow(1 - 2.0f / 60.0f, 60.0f));
  EXPECT_NEAR(cam->fieldOfView, eased, 0.05) << "about 86 % of the way after 1 s at rate 2";
  EXPECT_NEAR((60 - cam->fieldOfView) / 30, 0.87, 0.01);

  const float held = cam->fieldOfView;
  zoom->FireBulletAnim(true);
  EXPECT_FLOAT_EQ(cam->fieldOfView, held) << "no kick for the machine gun";
  EXPECT_FALSE(rig->GetBool("Fire"));
  zoom->FireBulletAnim(false);
  // The kick of 8 degrees is added inside the call, so it is visible before another frame runs.
  EXPECT_FLOAT_EQ(cam->fieldOfView, held + 8);
  EXPECT_TRUE(rig->GetBool("Fire"));
  Frames(1);
  EXPECT_LT(cam->fieldOfView, held + 8) << "and eases back toward the zoom";
  // Five seconds at this rate shrink the gap to about 0.00004 of its size, well within the
  // tolerance.
  Seconds(5);
  EXPECT_NEAR(cam->fieldOfView, 30, 0.01);

  zoom->SetCameraZoomInOut(false, false);
  EXPECT_EQ(cam->cullingMask, 0xFFu);
  Seconds(5);
  EXPECT_NEAR(cam->fieldOfView, 60, 0.01);
}

// The second argument of the zoom call says whether the weapon is a sniper. It decides who owns
// the crosshair image, while the message about the zoom controls is sent in both cases.
TEST_F(Cameras, ZoomTellsThePlayerSideAndShowsASniperCrosshairOnlyWhileZoomed) {
  Node* side = Make("ZrPlayerUI");
  side->AddComponent<ZrPlayerUIController>();
  // Sits on the same node as the UI controller, so that calls made by name on that node reach the
  // probe.
  auto* probe = side->AddComponent<PlayerSideProbe>();
  Make("Player")->AddComponent<FollowWayPoints>();
  Node* image = Make("SniperCrosshair");
  auto* crosshair = Make("Crosshair")->AddComponent<ZRCrossHairController>();
  crosshair->crosshair = &UiRect::Of(*image);
  Node* camNode = Make("PlayerCamera");
  auto* zoom = camNode->AddComponent<CameraZoomInOut>();
  zoom->camera = camNode->AddComponent<Camera>();
  Frames(1);  // the crosshair controller hides its image

  zoom->SetCameraZoomInOut(true, true);
  EXPECT_TRUE(image->activeSelf());
  zoom->SetCameraZoomInOut(false, true);
  EXPECT_FALSE(image->activeSelf());
  zoom->SetCameraZoomInOut(true, false);
  EXPECT_FALSE(image->activeSelf()) << "other weapons leave their crosshair to the crosshair controller";
  // Three zoom calls give three messages, with the flag reversed: zooming in sends false, zooming
  // out sends true.
  EXPECT_EQ(probe->shown, (std::vector<bool>{false, true, false})) << "zoom controls shown when zoomed out";
}

// Unlike the follow camera, this one reaches its spot in a single frame, so the tests need no
// settling time.
TEST_F(Cameras, CoverShooterCameraKeepsItsOffsetsAndStopsInFrontOfAWall) {
  Node* player = Make("Player");
  player->transform.SetEulerAngles({0, 90, 0});
  Node* camNode = Make("ShoulderCamera");
  auto* shoulder = camNode->AddComponent<CoverShooterCamera>();
  shoulder->player = player;
  shoulder->angleV = -80;
  Frames(1);
  // The vertical angle is limited to -60, and the limited value is written back to the field.
  EXPECT_FLOAT_EQ(shoulder->angleV, -60);
  // The horizontal angle was never set here; it comes from the player's yaw.
  EXPECT_FLOAT_EQ(shoulder->angleH, 90);
  // The pivot is 1.7 above the player. The camera sits 0.4 to its right and 2 behind, turned by
  // both angles.
  Vec3 wanted = Vec3{0, 1.7f, 0} + Quat::Euler(-60, 90, 0) * Vec3{0.4f, 0, -2};
  EXPECT_NEAR(Vec3::Distance(camNode->transform.position(), wanted), 0, 1e-4);
  EXPECT_EQ(camNode->transform.rotation(), Quat::Euler(-60, 90, 0));

  // A wall between the pivot and the wanted spot: the camera stops 0.2 m in front of it.
  shoulder->angleV = 0;
  Node* wall = Make("Wall");
  wall->transform.SetLocalPosition({-1, 1.7f, 0});
  wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
  Frames(1);
  Vec3 pivot{0, 1.7f, 0};
  Vec3 spot = pivot + Quat::Euler(0, 90, 0) * Vec3{0.4f, 0, -2};
  Vec3 dir = (spot - pivot).Normalized();
  // The wall's near face is at x = -0.9 (centre -1, half of 0.2 thick). The ray also runs
  // sideways, so dividing by its x share turns that into a length along the ray, about 0.918; less
  // 0.2, the camera ends about 0.718 from the pivot.
  Vec3 hitPoint = pivot + dir * (0.9f / std::fabs(dir.x));
  EXPECT_NEAR(Vec3::Distance(camNode->transform.position(), hitPoint - dir * 0.2f), 0, 1e-3);

  shoulder->StartMoving(false);
  EXPECT_TRUE(shoulder->inCover());
  // Stopping goes into cover with this type by default; EnterCover then replaces it without
  // leaving cover first.
  EXPECT_EQ(shoulder->coverType(), CoverType::CROUCH_LEFT);
  shoulder->EnterCover(CoverType::Low);
  EXPECT_EQ(shoulder->coverType(), CoverType::Low);
  shoulder->ExitCover();
  EXPECT_FALSE(shoulder->inCover());
}

// The sway is a function of game time alone, so the expected pose can be computed from the clock
// after the frames have run.
TEST_F(Cameras, DynamicFocusSwaysAroundItsStartingPose) {
  Node* camNode = Make("MenuCamera");
  camNode->transform.SetLocalPosition({1, 2, 3});
  auto* focus = camNode->AddComponent<DynamicCameraFocus>();
  focus->smoothSpeed = 1;  // follow the wanted pose exactly, to check it
  Frames(1);               // records its pose and makes its first step
  float t = Time::time();
  // The height uses a cosine, so near time zero the camera is already almost 0.5 above its
  // recorded place. The z sway runs at half the speed of the other two.
  Vec3 wanted = Vec3{1, 2, 3} + Vec3{0.5f * std::sin(t * 0.5f), 0.5f * std::cos(t * 0.5f), 0.5f * std::sin(t * 0.25f)};
  EXPECT_NEAR(Vec3::Distance(camNode->transform.position(), wanted), 0, 1e-5);
  Seconds(3);
  t = Time::time();
  // Pitch and yaw swing by at most one degree. The starting rotation is the identity here, so the
  // sway is the whole rotation.
  EXPECT_EQ(camNode->transform.rotation(), Quat::Euler(std::sin(t * 0.5f), std::cos(t * 0.5f), 0));
}

// A pass swaps the material of the renderers between camera and target, waits six seconds of game
// time, then restores them and hands control back. Starting it again cancels the running wait,
// which the second half checks.
TEST_F(Cameras, SeeThroughPassHidesWhatBlocksTheStoryCameraForSixSeconds) {
  auto semi = Material::Make("SemiTransparent");
  auto brick = Material::Make("Brick");
  Node* camNode = Make("AirStrikeCamera");
  auto* storyCam = camNode->AddComponent<Camera>();
  Node* target = Make("StrikeTarget");
  target->transform.SetLocalPosition({0, 0, 30});
  auto wallAt = [&](const char* name, float z) {
    Node* wall = Make(name);
    wall->transform.SetLocalPosition({0, 0, z});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    wall->AddComponent<BoxCollider>()->SetSize({3, 3, 0.4f});  // a second collider on the same renderer
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(brick);
    return wall->GetComponent<MeshRenderer>();
  };
  MeshRenderer* near = wallAt("NearWall", 10);
  MeshRenderer* far = wallAt("FarWall", 20);
  MeshRenderer* off = wallAt("OffToTheSide", 15);
  // Four wide and centred at x = 20, it spans 18 to 22 and so misses the line along z from the
  // camera to the target.
  off->node().transform.SetLocalPosition({20, 0, 15});
  MeshRenderer* disabled = wallAt("SwitchedOffWall", 25);
  // Its colliders still stand in the line, so it can be hit, but a renderer that is not drawing
  // must keep its material.
  disabled->SetEnabled(false);

  Node* handlerNode = Make("StoryCamera");
  // Inactive during set-up, because enabling starts the pass and it needs the camera, target,
  // layers and material by then.
  handlerNode->SetActive(false);
  auto* handler = handlerNode->AddComponent<StoryCamObstructionHandler>();
  handler->storyCamera = storyCam;
  handler->targetTransform = target;
  handler->obstructionLayers = 1;
  handler->semiMaterial = semi;
  Node* side = Make("ZrPlayerUI");
  side->AddComponent<ZrPlayerUIController>();
  auto* probe = side->AddComponent<PlayerSideProbe>();
  handlerNode->SetActive(true);  // the pass runs when the component is enabled

  EXPECT_EQ(near->sharedMaterial(), semi);
  EXPECT_EQ(far->sharedMaterial(), semi);
  EXPECT_EQ(off->sharedMaterial(), brick);
  EXPECT_EQ(disabled->sharedMaterial(), brick);
  // Four colliders belong to the two walls that were changed; a renderer hit through both of its
  // colliders is listed once. A double entry could save the see-through material as the one to
  // restore.
  EXPECT_EQ(handler->hiddenRenderers.size(), 2u);

  // Restarted within the 6 s with only the far wall in the way: the near one comes back at once.
  Seconds(3);
  near->node().transform.SetLocalPosition({-20, 0, 10});
  // No frame runs between the move and the next pass, so the collider must be brought to its new
  // place by hand.
  Physics::SyncTransforms();
  handler->HandleObstructions();
  EXPECT_NE(near->sharedMaterial(), semi);
  // What comes back is an instance of the brick material, not the shared object, so the name is
  // compared instead of the pointer.
  EXPECT_EQ(near->sharedMaterial()->name, "Brick (Instance)") << "its own material back";
  EXPECT_EQ(far->sharedMaterial(), semi);
  // 8.9 s after the first start but 5.9 s after the restart: the first wait would have ended long
  // ago had it not been stopped.
  Seconds(5.9);
  EXPECT_EQ(far->sharedMaterial(), semi) << "the restarted pass runs its own 6 s";
  EXPECT_EQ(probe->resets, 0) << "the stopped pass never hands back";
  Seconds(0.2);
  EXPECT_NE(far->sharedMaterial(), semi);
  EXPECT_TRUE(handler->hiddenRenderers.empty());
  EXPECT_EQ(probe->resets, 1) << "controls and gameplay camera back once";
}
