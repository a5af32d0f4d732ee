/*
 * Builds the player rig from its registered template, checks how a placed copy is wired, then
 * drives it through a run and into cover. The fixture registers the content before each test body,
 * and Place sets a copy just above a ground box. An extension defined at file scope adds a rifle
 * node and a crosshair while the template is built and counts its runs, which lets the first test
 * tell building the template from copying it.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/PlayerRigTemplate.h"
#include "engine/Assets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UiRect.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/CameraZoomInOut.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCrossHairController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An extension as the weapons add theirs: a model under the hand holder and a crosshair image.
int extensionRuns = 0;
// Being a namespace-scope object, it is constructed before the tests start, so it is in place when
// the template is first asked for. The two node names are the ones the first test looks up in the
// copy.
const content::PlayerRigExtension testExtension{[](content::PlayerRigParts& rig) {
  ++extensionRuns;
  rig.weaponHolder->scene()->CreateNode("TestRifle", rig.weaponHolder);
  UiRect::Of(*rig.canvas->scene()->CreateNode("TestRifleCrosshair", rig.canvas));
}};

class PlayerRig : public testing_support::EngineTest {
 protected:
  PlayerRig() { content::RegisterContent(); }

  // The box is 1 high and centred at -0.5, so its top lies at height 0 and the rig starts 0.05
  // above it. It reaches 40 to each side, which also puts ground under the second rig at x = 30. A
  // missing template gives null, and callers must assert on the result.
  Node* Place() {
    Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    const Node* rigTemplate = Assets::Template(content::kPlayerRigTemplate);
    EXPECT_NE(rigTemplate, nullptr);
    return rigTemplate ? host().Instantiate(*rigTemplate, Vec3{0, 0.05f, 0}, Quat::Identity()) : nullptr;
  }
};

}  // namespace

TEST_F(PlayerRig, TemplateWiresBodyCamerasAndCrosshairAndRunsExtensions) {
  // Taken after the fixture has registered the content, so the one extra run shows that the build
  // happens when the template is requested, not at registration. Two copies still add only 1.
  const int runsBefore = extensionRuns;
  Node* rig = Place();
  ASSERT_NE(rig, nullptr);
  host().Instantiate(*Assets::Template(content::kPlayerRigTemplate), Vec3{30, 0.05f, 0}, Quat::Identity());
  EXPECT_EQ(extensionRuns, runsBefore + 1) << "extensions run once, when the template is built";
  Node* body = rig->Find("ThirdPersonPlayer");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->layer, content::kPlayerBodyLayer);
  EXPECT_NE(body->FindDeep("TestRifle"), nullptr);
  EXPECT_NE(rig->Find("PlayerCanvas/TestRifleCrosshair"), nullptr);

  auto* mover = body->GetComponent<ThirdPersonMover>();
  auto* ik = body->GetComponent<AnimationIK>();
  auto* camera = rig->Find("PlayerCamera")->GetComponent<Camera>();
  auto* follow = camera->node().GetComponent<CameraController>();
  auto* zoom = camera->node().GetComponent<CameraZoomInOut>();
  auto* crosshair = rig->Find("PlayerCanvas")->GetComponent<ZRCrossHairController>();
  ASSERT_TRUE(mover && ik && follow && zoom && crosshair);
  // Handles inside the copy point at the copy's own nodes.
  EXPECT_EQ(mover->_animationIK.Get(), ik);
  // With the template and a second copy around as well, a handle that was not redirected would
  // point at a node of the wrong rig and fail here.
  EXPECT_EQ(mover->CameraTarget.Get(), body->Find("PlayerCameraRoot"));
  EXPECT_EQ(follow->target.Get(), body);
  EXPECT_EQ(zoom->camera.Get(), camera);
  EXPECT_EQ(crosshair->mainCamera.Get(), camera);
  EXPECT_EQ(crosshair->ikTarget.Get(), ik->target.Get());
  EXPECT_EQ(crosshair->crosshair.Get(), rig->Find("PlayerCanvas/Crosshair")->GetComponent<UiRect>());
  // The main camera is still the first rig's, although another rig was placed after it.
  EXPECT_EQ(Camera::main(), camera);

  // Gives the body time to drop onto the ground and the components time to start before their
  // state is read.
  Frames(30);
  EXPECT_TRUE(mover->Grounded);
  EXPECT_FALSE(crosshair->crosshair->node().activeSelf()) << "hidden until the wave hands it an enemy";
  EXPECT_NE(ik->chestBone.Get(), nullptr) << "bones looked up from the animator";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(PlayerRig, RunsWithTheAnimatorsStatesAndFootsteps) {
  Node* rig = Place();
  ASSERT_NE(rig, nullptr);
  Node* body = rig->Find("ThirdPersonPlayer");
  auto* mover = body->GetComponent<ThirdPersonMover>();
  auto* animator = body->GetComponent<Animator>();
  // Short clips with distinct names let the audio system count the plays of each one.
  mover->FootstepAudioClips = {AudioClip::Make("Step1", 0.2f), AudioClip::Make("Step2", 0.2f)};
  mover->LandingAudioClip = AudioClip::Make("Land", 0.3f);
  Frames(10);

  // The input is given once and holds until it is changed, so the body runs for the whole 2
  // seconds.
  body->GetComponent<ThirdPersonInputs>()->MoveInput({0, 1});
  Seconds(2);
  EXPECT_FLOAT_EQ(mover->speed(), mover->SprintSpeed);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  auto& audio = host().System<AudioSystem>();
  // 2 seconds hold about 2.9 cycles of 0.7 s, or some 5.7 steps; asking for 4 leaves room for
  // getting up to speed. The plays are summed because either clip may be picked for a step.
  EXPECT_GE(audio.CountPlays("Step1") + audio.CountPlays("Step2"), 4) << "two footsteps per 0.7 s run cycle";

  // The move input is released first, so the body is no longer driven forward when it takes cover.
  body->GetComponent<ThirdPersonInputs>()->MoveInput({0, 0});
  mover->SetCrouchState(true, 1);
  Seconds(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cover"));
  // The 1 passed to SetCrouchState arrives in the animator as the cover's id.
  EXPECT_EQ(animator->GetInteger("CoverId"), 1);
}
