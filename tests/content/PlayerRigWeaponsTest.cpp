/*
 * Places a copy of the player rig template on flat ground and checks how its weapon list is wired.
 * The first test reads the state straight after the copy is made, before the test runs a frame.
 * The second runs frames, so that the start weapon gets selected, then switches weapons and zooms
 * through the on-screen button's input.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/PlayerRigTemplate.h"
#include "core/MConstants.h"
#include "engine/Assets.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiRect.h"
#include "player/AnimationIK.h"
#include "player/CameraZoomInOut.h"
#include "player/ThirdPersonMover.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"
#include "player/ZRWeaponIK.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RigWeapons : public testing_support::EngineTest {
 protected:
  RigWeapons() {
    MConstants::ResetToInitialValues();
    content::RegisterContent();
  }
  ~RigWeapons() override { MConstants::ResetToInitialValues(); }

  // The ground box is 1 high and centred at -0.5, so its top lies at height 0 and the rig starts
  // 0.05 above it.
  Node* Place() {
    Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    return host().Instantiate(*Assets::Template(content::kPlayerRigTemplate), Vec3{0, 0.05f, 0}, Quat::Identity());
  }
};

}  // namespace

TEST_F(RigWeapons, TheListHoldsTheArmoryGunsInRecordOrderThenTheMachineGunAndTheRocket) {
  Node* rig = Place();
  auto* weapons = rig->GetComponent<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  ASSERT_EQ(weapons->WeaponList.size(), 9u);
  EXPECT_EQ(weapons->shotGunIndex, 1);
  EXPECT_EQ(weapons->machineGunIndex, 7);
  EXPECT_EQ(weapons->RpdIndex, 8);
  for (size_t i = 0; i < weapons->WeaponList.size(); ++i) {
    SCOPED_TRACE(i);
    const ZRWeapon* w = weapons->WeaponList[i].Get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->node().IsChildOf(*rig)) << "the copy's own weapons, not the template's";
    EXPECT_TRUE(w->cameraZoomInOut && w->thirdPersonMover && w->audioSource && w->weaponObject && w->crosshair);
    // Indices 0 and 2 to 6 must hide the crosshair when zoomed out; the shotgun at 1, the machine
    // gun at 7 and the rocket at 8 must not.
    const bool sniper = i != 1 && i < 7;
    EXPECT_EQ(w->HideCrossHairOnZoomOut, sniper);
    EXPECT_FALSE(LayerMask::Contains(w->layerMask, content::kPlayerBodyLayer));
  }
  EXPECT_TRUE(weapons->WeaponList[7]->isMachineGun);
  EXPECT_TRUE(weapons->WeaponList[7]->projectTileTemplate);
  EXPECT_TRUE(weapons->WeaponList[8]->rocketObject);
  EXPECT_TRUE(weapons->WeaponList[8]->projectTileTemplate);
}

TEST_F(RigWeapons, OneWeaponIsShownAtATimeWithItsCrosshairAndGrip) {
  Node* rig = Place();
  auto* weapons = rig->GetComponent<WeaponController>();
  Frames(1);
  const auto shown = [&] {
    int n = 0;
    // A weapon counts as shown only when its own node and its weaponObject are both active, so a
    // half-hidden weapon does not count.
    for (const auto& w : weapons->WeaponList) n += w->node().activeSelf() && w->weaponObject->activeSelf();
    return n;
  };
  EXPECT_EQ(weapons->currentWeaponIndex, 0) << "no player record: the scene's index";
  EXPECT_EQ(shown(), 1);
  auto* crosshair = rig->GetComponentInChildren<ZRCrossHairController>();
  EXPECT_TRUE(crosshair->isSniper);

  weapons->SelectWeapon(7);
  EXPECT_EQ(shown(), 1);
  EXPECT_FALSE(crosshair->isSniper);
  auto* ik = rig->GetComponentInChildren<AnimationIK>();
  auto* grip = weapons->WeaponList[7]->weaponObject->GetComponent<ZRWeaponIK>();
  // Both sides must be the same node: selecting a weapon hands that weapon's grip points to the
  // rig's AnimationIK.
  EXPECT_EQ(ik->IKPoints.rightHand.Get(), grip->IKPoints.rightHand.Get());
  EXPECT_TRUE(ik->ikActive);

  // The press is held across two frames, so the weapon sees it in its update before the zoom state
  // is read.
  TouchInput::SetButtonDown("Zoom");
  Frames(2);
  EXPECT_TRUE(weapons->WeaponList[7]->ZoomedIn);
  EXPECT_FLOAT_EQ(rig->GetComponentInChildren<CameraZoomInOut>()->targetFieldOfView(), 40);
  TouchInput::SetButtonUp("Zoom");
}
