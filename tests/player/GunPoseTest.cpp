// Animation events of a gun-holding character model, and the spine's recoil.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/MeshRenderer.h"
#include "player/MuzzleCTRL.h"
#include "player/SpineRecoil.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Drives the muzzle and gun events of a character by calling them directly, and checks the recoil
// on a separate spine node. The gun hangs under the hand, so it follows the hand until it is
// detached, and a ground box lies below for the falling test.
class GunPose : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine::Node* body = Make("Character");
    hand_ = Make("RightHand", body);
    hand_->transform.SetPosition({0, 1.2f, 0.3f});
    gun_ = Make("Gun", hand_);
    auto* box = gun_->AddComponent<engine::BoxCollider>();
    // The collider starts disabled, so finding it enabled after the drop shows that DetachWeapon
    // switched it on.
    box->SetEnabled(false);
    engine::Node* flash = Make("Flash", gun_);
    muzzle_ = body->AddComponent<MuzzleCTRL>();
    muzzle_->muzzle = flash->AddComponent<engine::MeshRenderer>();
    muzzle_->Gun = gun_;
    Make("Ground")->AddComponent<engine::BoxCollider>()->SetSize({20, 0.2f, 20});
  }
  engine::Node* hand_ = nullptr;
  engine::Node* gun_ = nullptr;
  MuzzleCTRL* muzzle_ = nullptr;
};

TEST_F(GunPose, TheEventsFlashTheMuzzleAndHoldTheGunInItsTwoPoses) {
  muzzle_->EnableMuzzli();
  EXPECT_TRUE(muzzle_->muzzle->enabled());
  muzzle_->DisableMuzzli();
  EXPECT_FALSE(muzzle_->muzzle->enabled());
  muzzle_->GunIdlePosition();
  EXPECT_LT(Vec3::Distance(gun_->transform.localPosition(), {-0.037f, 0.157f, 0.033f}), 1e-6f);
  EXPECT_EQ(gun_->transform.localRotation(), Quat::Euler(-62.816f, -57.867f, 115.783f));
  muzzle_->GunShootPosition();
  EXPECT_LT(Vec3::Distance(gun_->transform.localPosition(), {-0.019f, 0.168f, 0.05f}), 1e-6f);
  EXPECT_EQ(gun_->transform.localRotation(), Quat::Euler(-63.272f, -96.739f, 174.416f));
}

TEST_F(GunPose, ADroppedGunLeavesTheHandAndFallsWithItsBoxColliderOnAndTheFlashOff) {
  muzzle_->EnableMuzzli();
  muzzle_->DetachWeapon();
  EXPECT_EQ(gun_->parent(), nullptr);
  EXPECT_TRUE(gun_->GetComponent<engine::RigidBody>());
  EXPECT_TRUE(gun_->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(muzzle_->muzzle->enabled());
  const float startHeight = gun_->transform.position().y;
  // The hand moves 5 units away after the drop; a gun still attached would go with it and fail the
  // check on x.
  hand_->transform.SetPosition({5, 1.2f, 0.3f});
  Seconds(0.3);
  EXPECT_LT(gun_->transform.position().y, startHeight - 0.2f) << "it falls";
  EXPECT_LT(gun_->transform.position().x, 1.0f) << "and no longer follows the hand";
}

TEST_F(GunPose, TheSpineKicksBackOnAShotAndSettlesWithinAFewTenthsOfASecond) {
  engine::Node* spine = Make("Spine");
  // A rest pose other than identity shows that the kick is added to the bone's own rotation and
  // that the bone settles back to that pose, not to zero.
  spine->transform.SetLocalRotation(Quat::Euler(0, 20, 0));
  auto* recoil = Make("Rig")->AddComponent<SpineRecoil>();
  recoil->spineBone = spine;
  Frames(1);
  // The sideways part of the kick is random, so a fixed seed makes the run repeatable.
  engine::Random::Seed(2);
  recoil->ApplySpineRecoil();
  const Vec3 kick = recoil->currentRecoil().EulerAngles();
  // Euler angles are read in the range from 0 to 360, so a kick of -10 degrees appears as 350. For
  // the same reason a sideways kick of up to 5 degrees either way reads as at most 5 or at least
  // 355.
  EXPECT_NEAR(kick.x, 350, 1e-3f) << "10 degrees back";
  EXPECT_TRUE(kick.y <= 5.001f || kick.y >= 354.999f) << kick.y;
  Frames(3);
  EXPECT_GT(Quat::Angle(spine->transform.localRotation(), Quat::Euler(0, 20, 0)), 1.0f) << "the spine moved with the kick";
  Seconds(1.5);
  EXPECT_LT(Quat::Angle(spine->transform.localRotation(), Quat::Euler(0, 20, 0)), 0.1f) << "and settled back";
  EXPECT_LT(Quat::Angle(recoil->currentRecoil(), Quat::Identity()), 0.01f);
}

}  // namespace
