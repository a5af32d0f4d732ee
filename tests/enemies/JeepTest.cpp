// Jeeps and tanks on their tween paths (the hint, the proximity stop, the release by a shot, the wreck
// by an explosive, the tank's switch-over) and the jeep gunner on his spline (his rate, one ray a shot,
// the stop trigger, the ragdoll push of an explosion and the end of his fire).
#include <gtest/gtest.h>

#include <vector>

#include "enemies/JeepCTRL.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRJeepController.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Label.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRHurdleBreaker.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Jeeps : public testing_support::EngineTest {
 protected:
  // The HUD must exist before a jeep is made, because the jeep is expected to pick up its grenade
  // button without being given it.
  void SetUp() override {
    Node* hudNode = Make("HUD");
    hudNode->SetActive(false);
    hud_ = hudNode->AddComponent<HudMenuManager>();
    hud_->textWave = Make("WaveText", hudNode)->AddComponent<Label>();
    auto* button = Make("GrenadeButton", hudNode)->AddComponent<TweenAnimation>();
    // The pulse does not start by itself, so a playing tween shows that the jeep started it.
    button->autoPlay = false;
    button->kind = TweenAnimation::Kind::Scale;
    button->endValue = {1.2f, 1.2f, 1.2f};
    // It loops without end, so it can become inactive only by being killed.
    button->loops = -1;
    hud_->ThrowGrenadeButton = button;
    hudNode->SetActive(true);
    // Kills are counted down from here: two dummy riders lost leave 8.
    hud_->RegisteredEnemyToKill = 10;
    player_ = Make("FirstPersonPlayer");
    player_->AddComponent<FirstPersonPlayer>();
    // A hundred metres off, the player cannot cause the proximity stop until a test moves him.
    player_->transform.SetPosition({0, 0, -100});
  }

  // A jeep at the origin driving 40 m along +z in 10 s, with spinning tires, two dummy riders, two
  // real riders (off) and its minimap icon.
  JeepCTRL* MakeJeep(bool tank = false) {
    Node* root = Make("Jeep");
    // The jeep is wired while switched off, so that it wakes with its path, tires and riders all
    // assigned.
    root->SetActive(false);
    root->layer = 9;
    root->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
    root->AddComponent<RigidBody>()->SetKinematic(true);
    auto* jeep = root->AddComponent<JeepCTRL>();
    jeep->IsTank = tank;
    auto* path = root->AddComponent<TweenPath>();
    // Forty metres in 10 s with linear easing is a steady 4 m/s, which the positions and times in
    // the tests rely on.
    path->wayPoints = {{0, 0, 20}, {0, 0, 40}};
    path->pathType = PathType::Linear;
    path->ease = Ease::Linear;
    path->duration = 10;
    jeep->pathTween = path;
    Node* hull = Make("Hull", root);
    hull->AddComponent<MeshRenderer>()->SetSharedMaterials({Material::Make("Paint")});
    jeep->Body = hull;
    jeep->DestroyableTextures = Texture::Make("Wreck", 8, 8);
    for (int i = 0; i < 2; ++i) {
      Node* tire = Make("Tire", root);
      tire->AddComponent<MeshRenderer>()->SetSharedMaterials({Material::Make("Rubber")});
      auto* spin = tire->AddComponent<TweenAnimation>();
      spin->kind = TweenAnimation::Kind::LocalRotate;
      spin->endValue = {360, 0, 0};
      spin->rotateMode = RotateMode::LocalAxisAdd;
      // The tires spin without end, so an inactive tween means that the jeep stopped them.
      spin->loops = -1;
      jeep->Tires.emplace_back(spin);
      Node* dummy = Make("Dummy", root);
      // The dummies are left with a free body and a working capsule; the jeep has to freeze them
      // itself, as the first test checks.
      dummy->AddComponent<RigidBody>();
      dummy->AddComponent<CapsuleCollider>();
      jeep->Enemies_Dummies.emplace_back(dummy);
      Node* rider = Make("Rider", root);
      rider->SetActive(false);
      jeep->Enemes_AI.emplace_back(rider);
    }
    Make("Icon", root)->AddComponent<MinimapItem>();
    root->SetActive(true);
    // The jeep gets one frame to set itself up before a test looks at it.
    Frames(1);
    return jeep;
  }
  static RigidBody& BodyOf(JeepCTRL& jeep) { return *jeep.GetComponent<RigidBody>(); }
  // The path and the tires must agree: a jeep that stands still with turning wheels fails, and so
  // does one that slides on stopped ones.
  static void ExpectDriving(JeepCTRL& jeep, bool driving) {
    EXPECT_EQ(jeep.pathTween->tween().IsActive(), driving);
    for (const auto& tire : jeep.Tires) EXPECT_EQ(tire->tween().IsActive(), driving);
  }
  // Being off means that the real riders are active and have no parent while the dummies are
  // hidden. With false it checks the reverse, so it also proves that nobody has left yet.
  static void ExpectRidersOff(JeepCTRL& jeep, bool off) {
    for (const auto& rider : jeep.Enemes_AI) {
      EXPECT_EQ(rider->activeSelf(), off);
      EXPECT_EQ(rider->parent() == nullptr, off);
    }
    for (const auto& dummy : jeep.Enemies_Dummies) EXPECT_EQ(dummy->activeSelf(), !off);
  }

  HudMenuManager* hud_ = nullptr;
  Node* player_ = nullptr;
};

}  // namespace

TEST_F(Jeeps, ItShowsTheGrenadeHintAfterASecondForThreeSecondsAndPulsesTheButtonTwoMore) {
  JeepCTRL* jeep = MakeJeep();
  EXPECT_TRUE(jeep->isJeepTankLevel);
  EXPECT_EQ(jeep->GarnadeBtn.Get(), hud_->ThrowGrenadeButton.Get());
  for (const auto& dummy : jeep->Enemies_Dummies) {
    EXPECT_TRUE(dummy->GetComponent<RigidBody>()->isKinematic()) << "rigid puppets while riding";
    EXPECT_FALSE(dummy->GetComponent<CapsuleCollider>()->enabled());
  }
  // The checks fall at about 0.9, 1.1, 3.9, 4.1 and 6.1 s, on either side of the text appearing at
  // 1 s and going at 4 s, and just after the pulse ends at 6 s.
  Seconds(0.9);
  EXPECT_EQ(hud_->textWave->text, "");
  Seconds(0.2);
  EXPECT_EQ(hud_->textWave->text, "Use Garnade to Destroy enemies");
  EXPECT_TRUE(hud_->ThrowGrenadeButton->tween().IsPlaying());
  Seconds(2.8);
  EXPECT_NE(hud_->textWave->text, "");
  Seconds(0.2);
  EXPECT_EQ(hud_->textWave->text, "");
  EXPECT_TRUE(hud_->ThrowGrenadeButton->tween().IsPlaying());
  Seconds(2);
  EXPECT_FALSE(hud_->ThrowGrenadeButton->tween().IsActive()) << "killed 2 s after the hint";
}

TEST_F(Jeeps, AShotWhileDrivingLetsTheRidersOffAtOnceAndOnlyOnce) {
  JeepCTRL* jeep = MakeJeep();
  Seconds(1);
  // Taken before the stop, so that any distance covered afterwards shows up. After a second the
  // jeep should be near z = 4.
  const Vec3 at = jeep->transform().position();
  ASSERT_GT(at.z, 1.0f) << "driving";
  jeep->Stop_Jeep_And_Enable_AI();
  ExpectDriving(*jeep, false);
  ExpectRidersOff(*jeep, true);
  EXPECT_TRUE(BodyOf(*jeep).isKinematic());
  EXPECT_TRUE(jeep->MMIcon->hidden());
  Seconds(1);
  // At 4 m/s the 0.2 m allowed is only 0.05 s of driving.
  EXPECT_LT(Vec3::Distance(jeep->transform().position(), at), 0.2f) << "stopped where the shot met it";

  // An explosive after the stop: only the hull's texture and a free body, no kills.
  jeep->JeepExplod();
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 10);
  EXPECT_EQ(jeep->Body->GetComponent<MeshRenderer>()->material()->mainTexture(), jeep->DestroyableTextures);
  EXPECT_FALSE(BodyOf(*jeep).isKinematic());
  // The layer tells the two cases apart: an explosive after the stop leaves it alone, while one
  // that hits a driving jeep moves it to the wreck layer.
  EXPECT_NE(jeep->node().layer, JeepCTRL::kWreckLayer);
  EXPECT_FALSE(jeep->isJeepTankLevel);
}

TEST_F(Jeeps, ThePlayerWithinEightMetresInThreeDimensionsStopsItOnceAndTheRidersComeOffThreeSecondsLater) {
  JeepCTRL* jeep = MakeJeep();
  // Level with the jeep's path 6 m to the side but 6 m above: 8.5 m away, not detected.
  player_->transform.SetPosition({6, 6, 20});
  // The jeep has to go past z = 20, its closest point to the player, for the next check to mean
  // anything. A distance taken only on the ground would be 6 m there and would have stopped it.
  ASSERT_TRUE(RunUntil([&] { return jeep->transform().position().z > 20; }, 6));
  EXPECT_FALSE(jeep->playerDetected());
  // Now at the jeep's own height and at most 4 m ahead of it: the distance is about √(36 + 16) =
  // 7.2 m, so it should be noticed almost at once.
  player_->transform.SetPosition({6, 0, 24});
  ASSERT_TRUE(RunUntil([&] { return jeep->playerDetected(); }, 2));
  const double detected = host().clock().time;
  ExpectDriving(*jeep, false);
  EXPECT_FALSE(BodyOf(*jeep).isKinematic()) << "free and heavy, it rolls out";
  EXPECT_FLOAT_EQ(BodyOf(*jeep).mass(), JeepCTRL::kStopMass);
  // During the roll-out the dummies stay on board and the real riders stay hidden.
  ExpectRidersOff(*jeep, false);
  ASSERT_TRUE(RunUntil([&] { return jeep->isStoppedOrWrecked(); }, 4));
  EXPECT_NEAR(host().clock().time - detected, JeepCTRL::kRollOutSeconds, 0.05);
  ExpectRidersOff(*jeep, true);
  // The body is free only for the roll-out and is frozen again when the riders come off.
  EXPECT_TRUE(BodyOf(*jeep).isKinematic());
  // Away and back: the stop has happened, nothing starts again.
  player_->transform.SetPosition({0, 0, -100});
  Frames(2);
  // Right on top of the jeep, well inside the range, and the wait that follows is longer than a
  // whole roll-out, so a second stop would have time to run its course.
  player_->transform.SetPosition(jeep->transform().position());
  Seconds(4);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 10);
}

TEST_F(Jeeps, AnExplosiveWhileDrivingWrecksItAndCountsEachDummyAsAKill) {
  JeepCTRL* jeep = MakeJeep();
  Seconds(1);
  jeep->JeepExplod();
  // Ten to start with, less two dummies.
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 8) << "one kill per dummy rider";
  EXPECT_FALSE(jeep->isJeepTankLevel);
  EXPECT_EQ(jeep->node().layer, JeepCTRL::kWreckLayer);
  ExpectDriving(*jeep, false);
  EXPECT_TRUE(jeep->MMIcon->hidden());
  for (const auto& tire : jeep->Tires) {
    EXPECT_EQ(tire->node().layer, JeepCTRL::kWreckLayer);
    EXPECT_EQ(tire->GetComponent<MeshRenderer>()->material()->mainTexture(), jeep->DestroyableTextures);
  }
  EXPECT_EQ(jeep->Body->GetComponent<MeshRenderer>()->material()->mainTexture(), jeep->DestroyableTextures);
  for (const auto& dummy : jeep->Enemies_Dummies) {
    EXPECT_EQ(dummy->parent(), nullptr) << "thrown off";
    EXPECT_FALSE(dummy->GetComponent<RigidBody>()->isKinematic());
    EXPECT_TRUE(dummy->GetComponent<CapsuleCollider>()->enabled());
  }
  // The wreck lets no riders off, and a second explosive counts nothing.
  jeep->Stop_Jeep_And_Enable_AI();
  // The real riders were never switched on, and a stop that arrives after the wreck must not bring
  // them out.
  for (const auto& rider : jeep->Enemes_AI) EXPECT_FALSE(rider->activeSelf());
  jeep->JeepExplod();
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 8);
}

TEST_F(Jeeps, TheSwitchOverFreesTheHullAndATankFreezesTwoSecondsLater) {
  for (bool tank : {false, true}) {
    SCOPED_TRACE(tank ? "tank" : "jeep");
    JeepCTRL* jeep = MakeJeep(tank);
    jeep->Enable_Ai_Disable_Jeep();
    // The switch-over uses a mass of 1, not the kStopMass of the proximity stop.
    EXPECT_FLOAT_EQ(BodyOf(*jeep).mass(), 1);
    EXPECT_FALSE(BodyOf(*jeep).isKinematic());
    EXPECT_EQ(jeep->node().layer, JeepCTRL::kWreckLayer);
    EXPECT_FALSE(jeep->enabled());
    ExpectDriving(*jeep, false);
    ExpectRidersOff(*jeep, true);
    // The component is already disabled at this point, so the tank's delayed freeze must not
    // depend on it being enabled.
    Seconds(JeepCTRL::kTankFreezeDelay + 0.1);
    // Comparing with the flag covers both rounds: the tank must be kinematic again and the jeep
    // must still be free.
    EXPECT_EQ(BodyOf(*jeep).isKinematic(), tank);
    // The next round builds its jeep at the same spot, so this one has to be out of the way.
    jeep->node().SetActive(false);
  }
}

namespace {

class JeepGunners : public testing_support::EngineTest {
 protected:
  // A gunner on a jeep at the origin that follows a spline 20 m along +x, aiming at a target 20 m
  // ahead; `pellets` per shot, `rate` shots a second.
  ZRJeepController* MakeGunner(float rate, int pellets) {
    target_ = Make("Target");
    target_->transform.SetPosition({0, 1, 20});
    Node* jeep = Make("Jeep");
    // The whole jeep is built while off and switched on at the end, so the gunner wakes with his
    // weapon, target and spline in place.
    jeep->SetActive(false);
    auto* follower = jeep->AddComponent<SplineFollower>();
    follower->spline.points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    // At 2 m/s the 20 m spline lasts 10 s, longer than the gunner tests run.
    follower->speed = 2;
    Node* gunnerNode = Make("Gunner", jeep);
    gunnerNode->transform.SetLocalPosition({0, 1, 0});
    gunnerNode->AddComponent<RigidBody>();
    gunnerNode->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Node* head = Make("Head", gunnerNode);
    head->transform.SetLocalPosition({0, 1, 0});
    // With his own body this makes two ragdoll bodies; the explosion test expects his own at index
    // 0 and the head at index 1.
    head->AddComponent<RigidBody>();
    head->AddComponent<CapsuleCollider>()->SetRadius(0.2f);
    auto* gunner = gunnerNode->AddComponent<ZRJeepController>();
    gunner->splineController = follower;
    gunner->randomFireRate = rate;
    gunner->targetTransform = target_;
    // This node is the part that turns toward the target, and the gun hangs below it, so the aim
    // follows the turn.
    Node* body = Make("Body", gunnerNode);
    gunner->enemyTransform = body;
    auto* gun = Make("Gun", body)->AddComponent<ZRAIWeapon>();
    gun->firePoint = Make("Muzzle", &gun->node());
    gun->bulletParticle = Make("Tracer", gun->firePoint.Get())->AddComponent<ParticleSystem>();
    // No spread, so the shots go straight and the hurdle test can count on each one hitting.
    gun->InAccuracy = 0;
    gun->pelletsPerShot = pellets;
    // The clip's name is what Shots() counts by, so the two strings must stay the same.
    gun->fireAudio = AudioClip::Make("GunShot", 0.1f);
    gunner->currentAIWeapon = gun;
    gunner->audioSource = gunnerNode->AddComponent<AudioSource>();
    gunner->audioSource->playOnEnable = false;
    jeep->SetActive(true);
    return gunner;
  }
  // A hurdle across the line of fire, 10 m ahead.
  ZRHurdleBreaker* HurdleInTheWay() {
    Node* hurdle = Make("Hurdle");
    auto* breaker = hurdle->AddComponent<ZRHurdleBreaker>();
    // Enough health to outlast the five hits of the test, so the plank is still standing for the
    // last one.
    breaker->maxHealth = 1000;
    Node* plank = Make("Plank", hurdle);
    // The plank carries the layer and the collider while the breaker is on its parent, so a hit
    // has to be passed up from the child.
    plank->layer = ZRAIWeapon::kHurdleLayer;
    plank->transform.SetPosition({0, 1.5f, 10});
    // Sixty metres wide, so it stays across the line of fire as the jeep moves 4 m sideways during
    // the test.
    plank->AddComponent<BoxCollider>()->SetSize({60, 4, 0.2f});
    return breaker;
  }
  // The count runs from the start of the test, so a test that wants only later shots has to
  // compare it with an earlier value.
  int Shots() { return host().System<AudioSystem>().CountPlays("GunShot"); }
  Node* target_ = nullptr;
};

}  // namespace

TEST_F(JeepGunners, HeFiresAtHisRateOneRayAShotWhateverThePelletsAndTurnsTowardThePlayer) {
  ZRHurdleBreaker* hurdle = HurdleInTheWay();
  ZRJeepController* gunner = MakeGunner(2, 3);
  Frames(1);
  EXPECT_EQ(Shots(), 1) << "the first shot on the first frame";
  // Shots fall at 0, 0.5, 1, 1.5 and 2 s, which makes five; the extra 0.01 s lets the one at 2 s
  // through.
  Seconds(2.01);
  EXPECT_EQ(Shots(), 5) << "every 0.5 s of game time";
  // Three pellets a shot would have cost 15 times the hurdle damage, not 5.
  EXPECT_FLOAT_EQ(hurdle->currentHealth, 1000 - 5 * ZRAIWeapon::kHurdleDamage) << "one ray per shot, not per pellet";
  // The collider is used on the next line, so a miss has to end the test here.
  ASSERT_NE(gunner->lastHit().collider, nullptr);
  EXPECT_EQ(gunner->lastHit().collider->node().name, "Plank");
  for (const auto& body : gunner->ragdollBodies()) EXPECT_TRUE(body->isKinematic());
  Vec3 toTarget = target_->transform.position() - gunner->enemyTransform->transform.position();
  // Height is dropped because only the turn about the vertical is being checked.
  toTarget.y = 0;
  // The jeep has moved about 4 m by now, which shifts the bearing by some 11°, so aiming once at
  // the start would not pass the 1° limit.
  EXPECT_LT(Vec3::Angle(gunner->enemyTransform->transform.forward(), toTarget), 1.0f);
}

TEST_F(JeepGunners, AStopTriggerHaltsTheJeepAndOtherTriggersDoNot) {
  for (auto [tag, stops] : {std::pair{"Untagged", false}, std::pair{"Stop", true}}) {
    SCOPED_TRACE(tag);
    Node* trigger = Make("Trigger");
    trigger->tag = tag;
    // The box covers x from 5.5 to 6.5, and with a capsule of 0.3 m the gunner touches it when the
    // jeep is at about x = 5.2.
    trigger->transform.SetPosition({6, 1, 0});
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({1, 4, 4});
    ZRJeepController* gunner = MakeGunner(1, 1);
    SplineFollower& jeep = *gunner->splineController;
    // Five seconds at 2 m/s reach x = 10, well beyond the box, so the untagged round really does
    // drive through it.
    Seconds(5);
    EXPECT_EQ(jeep.follow, !stops);
    if (stops) {
      EXPECT_NEAR(jeep.transform().position().x, 5.5f, 0.5f) << "halted in it";
    }
    EXPECT_TRUE(gunner->isShootingEnabled) << "he fires on from there";
    // Both the trigger and the jeep are put away, so the second round does not meet what the first
    // one left.
    trigger->SetActive(false);
    jeep.node().SetActive(false);
  }
}

TEST_F(JeepGunners, AnExplosionThrowsHimOffAsARagdollPushedByDistanceAndEndsHisFire) {
  ZRJeepController* gunner = MakeGunner(1, 1);
  Frames(1);
  // Gravity goes off before the blast, so the velocities read a frame later are the push alone.
  for (const auto& body : gunner->ragdollBodies()) body->SetUseGravity(false);
  // The blast 1 m below his middle: his body 1 m from it (half the push), his head 2 m (none).
  const Vec3 blast = gunner->transform().position() - Vec3(0, 1, 0);
  gunner->OnDamage(blast);
  EXPECT_EQ(gunner->node().parent(), nullptr);
  // The turning part is cut loose from the gunner as well, not just the gunner from his jeep.
  EXPECT_EQ(gunner->enemyTransform->parent(), nullptr);
  EXPECT_FALSE(gunner->isShootingEnabled);
  Frames(1);
  const auto& bodies = gunner->ragdollBodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_FALSE(bodies[0]->isKinematic());
  // The push fades to nothing at 2 m, so 1 m gives 1 - 1/2 = 0.5. The direction (0, 1, 0) gets 0.5
  // added upward, which makes 0.5 × 100 × 1.5 = 75 m/s.
  EXPECT_LT(Vec3::Distance(bodies[0]->velocity(), {0, 0.5f * ZRJeepController::kBlastForce * 1.5f, 0}), 0.5f)
      << "falloff 0.5 × 100 × (0, 1 + 0.5, 0)";
  EXPECT_LT(bodies[1]->velocity().Magnitude(), 1e-3f) << "no push at 2 m";
  // The jeep drives on; he fires no more.
  const int shots = Shots();
  // At one shot a second, three more would have been heard by now if he were still firing.
  Seconds(3);
  EXPECT_EQ(Shots(), shots);
  EXPECT_TRUE(gunner->splineController->follow);
}
