/*
 * Runs the slow-motion flight that follows a level's last bullet, frame by frame, with a HUD and a
 * player object around it. The fixture builds the camera and bullet once as a template, and a shot
 * raises the global last-bullet flag and copies that template. The copy's root turns to the global
 * target as it is created, so a target has to be set before the shot. The bullet then slows the
 * clock, flies, lets go of its camera near the target, and either deals damage or ends the level.
 * The final test drives a separate bullet and camera pair by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MConstants.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Clock.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/TrailRenderer.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelFixture.h"
#include "levels/ZrPlayerUIController.h"
#include "player/LookAt.h"
#include "player/WeaponController.h"
#include "player/ZR_Bullet.h"
#include "player/ZR_BulletCamera.h"
#include "player/movebullet.h"

namespace {

using engine::Node;
using engine::Vec3;

// A wave enemy that records the damage it takes.
class TargetEnemy : public ZREnemyMain {
  ENGINE_COMPONENT(TargetEnemy)
 public:
  // The frame number is kept with the damage so that a test can prove the hit came in a later
  // frame than the camera's release.
  struct Hit {
    float damage;
    Vec3 point;
    int64_t frame;
  };
  std::vector<Hit> hits;
  // The base class is not called, so a hit of 999 is recorded and has no other effect here. The
  // enemy is therefore still there for the checks that follow.
  void TakeDamage(float damage, Vec3 hitPoint, bool) override {
    hits.push_back({damage, hitPoint, engine::Time::frameCount()});
  }
};

// Holds the surroundings the flight switches off and on again: the indicator canvas, the gameplay
// camera and the clock. The raw pointers refer to nodes in the running scene, while the template
// sits in the asset scene and can be copied for several shots in one test.
class KillCam : public testing_support::LevelTest {
 protected:
  // Valid variant indexes are 0 to 2, so the index 7 used further down is beyond the lists.
  static constexpr int kVariants = 3;

  KillCam() {
    hud = MakeHud();
    hud->IndicatorCanvas = Make("IndicatorCanvas", &hud->node());
    Seconds(HudMenuManager::kStartDelay + 0.1);  // play has begun: the HUD's own time scale is set
    Node* side = Make("PlayerSide");
    player = side->AddComponent<ZrPlayerUIController>();
    player->SetEnabled(false);  // only its camera switch is used here
    player->playerCamera = Make("PlayerCamera")->AddComponent<engine::Camera>();
    MakeTemplate();
  }

  /// The last-bullet camera as the content builds it, with kVariants weapon variants.
  void MakeTemplate() {
    Node* root = host().AssetScene().CreateNode("LastBulletCamera");
    auto* aim = root->AddComponent<LookAt>();
    Node* b = host().AssetScene().CreateNode("Lastbullet", root);
    // The bullet starts switched off under an active root, so it is the root's first frame that
    // sets it going, not the copying itself.
    b->SetActive(false);
    aim->Lastbullet = b;
    auto* sound = b->AddComponent<engine::AudioSource>();
    sound->playOnEnable = false;
    sound->clip = engine::AudioClip::Make("Whoosh", 0.5f);
    // Without gravity nothing pulls the body off its line during the long slow flight.
    b->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    auto* bullet = b->AddComponent<movebullet>();
    bullet->bulletHitSound = engine::AudioClip::Make("Hit", 0.5f);
    bullet->bulletMesh = host().AssetScene().CreateNode("BulletMesh", b);
    Node* cam = host().AssetScene().CreateNode("Cam1", b);
    cam->AddComponent<engine::Camera>();
    auto* clips = cam->AddComponent<engine::Animation>();
    // The clip must not start by itself, or finding it playing after the camera's release would
    // prove nothing.
    clips->playAutomatically = false;
    clips->AddClip(engine::AnimationClip::Make(movebullet::kZoomOutClip, 2.5f));
    bullet->Cam1 = cam;
    Node* blood = host().AssetScene().CreateNode("Blood", b);
    blood->SetActive(false);
    bullet->bloodParticles = blood;
    for (int i = 0; i < kVariants; ++i) {
      // Variants start hidden, so a look or gun found active later was switched on by the flight.
      auto hidden = [&](std::string name, Node* parent) {
        Node* n = host().AssetScene().CreateNode(std::move(name), parent);
        n->SetActive(false);
        return n;
      };
      Node* look = hidden("Bullet_" + std::to_string(i), b);
      bullet->bullets.emplace_back(look);
      // Sparks are left active under a hidden look. activeSelf ignores the parent, so finding them
      // off later means that the flight switched them off itself.
      bullet->bulletSparks.emplace_back(host().AssetScene().CreateNode("Sparks", look));
      bullet->dummyGuns.emplace_back(hidden("Gun_" + std::to_string(i), b));
    }
    templ = root;
  }

  /// An enemy with one hit zone at `position`; the zone is the last bullet's target.
  TargetEnemy* MakeTarget(Vec3 position, bool withZone = true) {
    Node* body = Make("Enemy");
    body->transform.SetPosition(position);
    auto* enemy = body->AddComponent<TargetEnemy>();
    Node* zoneNode = Make("Head", body);
    if (withZone) zoneNode->AddComponent<ZRDamage>();
    Frames(1);
    MConstants::LastBulletTarget = zoneNode;
    return enemy;
  }

  /// What a weapon does on the last shot: the flag, and a copy of the template at the camera's pose.
  movebullet* Fire(Vec3 hitPoint = {0, 0, 0}) {
    MConstants::IslastBullet = true;
    Node* copy = engine::Instantiate(*templ, Vec3(0, 0, 0), engine::Quat::Identity());
    movebullet* flight = copy->GetComponent<LookAt>()->Bullet();
    flight->lastHitPoint = hitPoint;
    return flight;
  }

  HudMenuManager* hud = nullptr;
  ZrPlayerUIController* player = nullptr;
  Node* templ = nullptr;
};

TEST_F(KillCam, TheBulletFliesSlowDetachesItsCameraAtThreeMetresAndDeals999InALaterFrame) {
  TargetEnemy* enemy = MakeTarget({0, 0, 20});
  // The hit point lies 0.1 m beside the zone's centre, so the later check can tell the stored hit
  // point from the target's own position.
  engine::Ref<movebullet> flight = Fire({0.1f, 0, 20});
  // The root has to be fetched before the first frame. Once the bullet has left its parent, asking
  // it for its root would no longer lead to the look-at node.
  engine::Ref<Node> lookAt = &flight->node().root();
  Frames(1);  // the copy's first frame switches the bullet on
  ASSERT_TRUE(flight->isActiveAndEnabled());
  EXPECT_EQ(flight->node().parent(), nullptr) << "the bullet left its parent";
  EXPECT_FALSE(hud->IndicatorCanvas->activeSelf());
  EXPECT_TRUE(flight->bullets[0]->activeSelf()) << "no wave player side: the first variant";
  Frames(1);  // the bullet's first frame
  EXPECT_DOUBLE_EQ(host().clock().timeScale, movebullet::kFlightTimeScale);
  EXPECT_FLOAT_EQ(flight->Speed, movebullet::kFlightSpeed);
  EXPECT_FALSE(player->playerCamera->enabled());
  EXPECT_TRUE(flight->dummyGuns[0]->activeSelf());
  EXPECT_FALSE(flight->bulletMesh->activeSelf()) << "the gun fires before the bullet shows";

  ASSERT_TRUE(RunUntil([&] { return flight->running(); }, 10));
  EXPECT_TRUE(flight->bulletMesh->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return flight->cameraDetached(); }, 60));
  const int64_t detachFrame = engine::Time::frameCount();
  const float atDetach = Vec3::Distance(flight->transform().position(), {0, 0, 20});
  EXPECT_LE(atDetach, 3.0f);
  // The release comes in the first frame at or below 3 m, so the bullet can be past that mark by
  // no more than one frame's travel: speed times time scale times 1/60 s. The extra 0.001 absorbs
  // rounding.
  EXPECT_GT(atDetach, 3.0f - movebullet::kFlightSpeed * movebullet::kFlightTimeScale / 60.0f - 1e-3f);
  EXPECT_DOUBLE_EQ(host().clock().timeScale, movebullet::kClosingTimeScale);
  EXPECT_EQ(flight->Cam1->parent(), nullptr);
  EXPECT_TRUE(flight->Cam1->GetComponent<engine::Animation>()->IsPlaying(movebullet::kZoomOutClip));
  EXPECT_FALSE(flight->bulletSparks[0]->activeSelf());
  EXPECT_TRUE(flight->bloodParticles->activeSelf());
  // The blood hangs on the target from here on, so it no longer moves with the bullet.
  EXPECT_EQ(flight->bloodParticles->parent(), MConstants::LastBulletTarget.Get());
  EXPECT_TRUE(flight->dummyGuns[0] && !flight->dummyGuns[0]->activeSelf());
  EXPECT_TRUE(enemy->hits.empty());

  ASSERT_TRUE(RunUntil([&] { return !flight->running(); }, 10));
  ASSERT_EQ(enemy->hits.size(), 1u);
  EXPECT_FLOAT_EQ(enemy->hits[0].damage, 999.0f);
  EXPECT_EQ(enemy->hits[0].point, Vec3(0.1f, 0, 20));
  EXPECT_GT(enemy->hits[0].frame, detachFrame);
  EXPECT_LT(Vec3::Distance(flight->transform().position(), {0, 0, 20}), 0.2f);
  EXPECT_TRUE(flight->GetComponent<engine::RigidBody>()->isKinematic());
  EXPECT_FALSE(flight->bulletMesh->activeSelf());
  // The flag stays up after the hit and falls only when the bullet object is destroyed, in the
  // checks below.
  EXPECT_TRUE(MConstants::IslastBullet);

  Seconds(2.0 / movebullet::kClosingTimeScale + 0.1);  // DestroyThis, 2 s of game time later
  EXPECT_FALSE(flight);
  EXPECT_FALSE(MConstants::IslastBullet);
  EXPECT_TRUE(hud->IndicatorCanvas->activeSelf());
  EXPECT_TRUE(player->playerCamera->enabled());
  EXPECT_EQ(enemy->hits.size(), 1u);
  EXPECT_DOUBLE_EQ(host().clock().timeScale, movebullet::kClosingTimeScale) << "the kill cam does not restore it";
  ASSERT_TRUE(lookAt) << "the root lives 4 s of game time from its first frame";
  // With the 2 s above this makes roughly 3.5 s since the hit. The flight before the hit supplies
  // the rest of the root's 4 s.
  Seconds(1.5 / movebullet::kClosingTimeScale);
  EXPECT_FALSE(lookAt);
}

// At 0.1 m the target is already within reach of a hit when the flight starts. Release and damage
// must still fall in two successive frames, so a short shot goes through the same steps as a long
// one.
TEST_F(KillCam, ATargetInsideThreeMetresDetachesFirstAndIsHitOnlyInTheNextFlyingFrame) {
  TargetEnemy* enemy = MakeTarget({0, 0, 0.1f});
  engine::Ref<movebullet> flight = Fire();
  ASSERT_TRUE(RunUntil([&] { return flight->cameraDetached(); }, 10));
  EXPECT_TRUE(enemy->hits.empty());
  const int64_t detachFrame = engine::Time::frameCount();
  ASSERT_TRUE(RunUntil([&] { return !enemy->hits.empty(); }, 10));
  EXPECT_EQ(enemy->hits[0].frame, detachFrame + 1);
}

TEST_F(KillCam, TheVariantsOfTheWeaponInUseFlyAndAnIndexBeyondThemFallsBackToTheFirst) {
  auto* weapons = Make("Weapons")->AddComponent<WeaponController>();
  player->weaponController = weapons;
  MakeTarget({0, 0, 10});
  // Each pair is the weapon index set and the variant expected: 2 is the last valid one and stays
  // 2, while 7 has no entry and becomes 0.
  for (auto [index, used] : {std::pair{2, 2}, std::pair{7, 0}}) {
    SCOPED_TRACE(index);
    weapons->currentWeaponIndex = index;  // e.g. the machine gun
    engine::Ref<movebullet> flight = Fire();
    Frames(2);
    EXPECT_EQ(flight->bulletNo(), used);
    for (int i = 0; i < kVariants; ++i) {
      EXPECT_EQ(flight->bullets[static_cast<size_t>(i)]->activeSelf(), i == used);
      EXPECT_EQ(flight->dummyGuns[static_cast<size_t>(i)]->activeSelf(), i == used);
    }
    ASSERT_TRUE(RunUntil([&] { return flight->cameraDetached(); }, 60));
    EXPECT_FALSE(flight->bulletSparks[static_cast<size_t>(used)]->activeSelf());
    EXPECT_FALSE(flight->dummyGuns[static_cast<size_t>(used)]->activeSelf());
    engine::Destroy(&flight->node());
    Frames(1);
    // The flight leaves the clock slowed, so it is put back by hand. Otherwise the second round
    // would begin in slow motion.
    host().clock().timeScale = 1;
  }
}

TEST_F(KillCam, UnderWaterTheBloodIsACopyOfTheHudFishBloodGoneFiveSecondsLater) {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE5_UNDERWATER;
  Node* fish = host().AssetScene().CreateNode("FishBlood");
  hud->fishBloodFx = fish;
  MakeTarget({0, 0, 10});
  engine::Ref<movebullet> flight = Fire();
  ASSERT_TRUE(RunUntil([&] { return flight->cameraDetached(); }, 60));
  // The copy is looked up by the name given to it on instantiation, since the bullet does not hand
  // it out.
  engine::Ref<Node> copy = engine::FindNode("FishBlood (copy)");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform.position(), Vec3(0, 0, 10));
  EXPECT_FALSE(flight->bloodParticles->activeSelf());
  // The waits bracket the 5 s lifetime in game time: the copy is still there after 4.9 s and gone
  // after 5.1 s. Dividing by the time scale turns game seconds into the real seconds that
  // Seconds() takes.
  Seconds(4.9 / movebullet::kClosingTimeScale);
  EXPECT_TRUE(copy);
  Seconds(0.2 / movebullet::kClosingTimeScale);
  EXPECT_FALSE(copy);
}

TEST_F(KillCam, ATargetWithoutAWaveHitZoneWinsTheLevelWithoutDamage) {
  TargetEnemy* enemy = MakeTarget({0, 0, 8}, false);
  engine::Ref<movebullet> flight = Fire();
  ASSERT_TRUE(RunUntil([&] { return MConstants::isGameOver; }, 60));
  EXPECT_TRUE(MConstants::isPlayerWin);
  // The call named GameFail is pending although the level is won, so the outcome has to be read
  // from isPlayerWin and not from the call's name.
  EXPECT_TRUE(hud->HasPendingCall("GameFail"));
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_FALSE(flight->node().activeSelf());
  EXPECT_TRUE(player->playerCamera->enabled()) << "switching the bullet off brings the gameplay camera back";
}

TEST_F(KillCam, ATargetGoneDuringTheFlightWinsTheLevel) {
  MakeTarget({0, 0, 20});
  engine::Ref<movebullet> flight = Fire();
  ASSERT_TRUE(RunUntil([&] { return flight->running(); }, 10));
  // The parent is the enemy's body. Destroying it takes the zone along, so the bullet loses its
  // target in mid-flight.
  engine::Destroy(MConstants::LastBulletTarget->parent());
  ASSERT_TRUE(RunUntil([&] { return MConstants::isGameOver; }, 10));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(flight->node().activeSelf());
}

TEST_F(KillCam, ALevelLostDuringTheSlowFlightStaysLost) {
  // A target without a hit zone is chosen on purpose: arriving there would normally win the level,
  // which is just what must not happen after a loss.
  MakeTarget({0, 0, 8}, false);
  engine::Ref<movebullet> flight = Fire();
  ASSERT_TRUE(RunUntil([&] { return flight->running(); }, 10));
  MConstants::isPlayerWin = false;
  hud->GameOver();  // the time limit ran out while the bullet flew
  // GameOver queues this call itself. Removing it here means that a call found pending at the end
  // could only have come from the bullet.
  hud->CancelCalls("GameFail");
  ASSERT_TRUE(RunUntil([&] { return !flight->node().activeSelf(); }, 60));
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_FALSE(hud->HasPendingCall("GameFail")) << "no second end";
  // A revive plays on: the weapons may fire again and the indicators are back.
  EXPECT_FALSE(MConstants::IslastBullet);
  EXPECT_TRUE(hud->IndicatorCanvas->activeSelf());
}

TEST_F(KillCam, TheLookAtRootClosesTheScopeViewAndFacesTheTarget) {
  Node* scope = Make("ScopeOverlay", &hud->node());
  hud->UI = {Make("Group0", &hud->node()), scope};
  hud->ActivateThermalView();
  ASSERT_TRUE(MConstants::ThermalVision);
  MakeTarget({10, 0, 0});
  // No frame runs between the copy and the checks, so both the closed scope view and the turn
  // toward +x happen while the copy is being made.
  Node* copy = engine::Instantiate(*templ, Vec3(0, 0, 0), engine::Quat::Identity());
  EXPECT_FALSE(MConstants::ThermalVision);
  EXPECT_NEAR(Vec3::Distance(copy->transform.forward(), Vec3::Right()), 0.0f, 1e-4f);
}

TEST_F(KillCam, TheCinematicBulletSlowsFliesAndShowsItsModelThenItsCameraSpeedsItUp) {
  Node* b = Make("CinematicBullet");
  // The node stays off while its fields are filled in, so the bullet is complete when it is
  // switched on below.
  b->SetActive(false);
  auto* bullet = b->AddComponent<ZR_Bullet>();
  bullet->speed = 1;
  bullet->distance = 10;
  bullet->hitCamera = Make("HitCamera", b);
  bullet->fastHitCamera = Make("FastHitCamera", b);
  bullet->bulletEffect = Make("Effect", b);
  bullet->bulletEffect->SetActive(false);
  bullet->realBullet = Make("Model", b);
  Node* camNode = Make("BulletCamera");
  auto* cam = camNode->AddComponent<ZR_BulletCamera>();
  cam->ZrBullet = bullet;
  auto* trail = camNode->AddComponent<engine::TrailRenderer>();
  trail->SetEnabled(false);
  cam->renderer = trail;
  b->SetActive(true);
  Frames(1);
  EXPECT_DOUBLE_EQ(host().clock().timeScale, ZR_Bullet::kSlowTimeScale);
  EXPECT_FLOAT_EQ(bullet->speedMultiplier, 100);
  EXPECT_FALSE(bullet->hitCamera->activeSelf());
  EXPECT_FALSE(bullet->fastHitCamera->activeSelf());
  EXPECT_TRUE(bullet->bulletEffect->activeSelf());
  EXPECT_FALSE(bullet->realBullet->activeSelf());
  const float z0 = b->transform.position().z;
  Seconds(0.4);  // 0.2 s of game time: 10 fixed steps of 0.02 s at 1 x 100 m/s
  // Ten steps of 2 m make 20 m. The tolerance is two steps, 4 m, because the number of fixed steps
  // that fit in the wait can vary at its edges.
  EXPECT_NEAR(b->transform.position().z - z0, 10 * 0.02f * 100, 2 * 0.02f * 100 + 1e-3f);
  EXPECT_TRUE(bullet->realBullet->activeSelf()) << "shown 0.1 s of game time after the first frame";

  // Called directly in place of an animation event. The clock returns to full speed and the
  // multiplier drops from 100 to 19 in the same call, so no frame is needed before the checks.
  cam->OnSpeedUPAnimation();
  EXPECT_DOUBLE_EQ(host().clock().timeScale, 1);
  EXPECT_FLOAT_EQ(bullet->speedMultiplier, 19);
  EXPECT_TRUE(bullet->bulletEffect->activeSelf());
  EXPECT_TRUE(trail->enabled());
}

}  // namespace
