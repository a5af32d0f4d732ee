// Check-point chains and the small scene triggers, walked with a player collider moved through the
// markers' trigger volumes by the physics step.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/UiGroup.h"
#include "levels/CheckPoint.h"
#include "levels/CheckPointController.h"
#include "levels/CreateCheckPoint.h"
#include "levels/FinishLineController.h"
#include "levels/RadarCtrl.h"

using engine::Node;
using engine::Vec3;

namespace {

// Sets up what the markers rely on: a HUD, a manager holding the green material, a controller with
// the pick-up sound, and a player collider that the tests move. A marker counts as lit when both
// its own renderer and its child's use that same green material.
class CheckPoints : public testing_support::LevelTest {
 protected:
  CheckPoints() {
    hud_ = MakeHud();
    // green_ has a member initialiser, which runs before the constructor body, so the material
    // exists by now even though it is declared further down.
    MakeManager(1, 0, 0, [&](LevelsManager& m) { m.greenCheckPointMaterial = green_; });
    Node* holder = Make("CheckPoints");
    auto* controller = holder->AddComponent<CheckPointController>();
    pick_ = holder->AddComponent<engine::AudioSource>();
    // Without this the sound could start by itself, and isPlaying would no longer prove that a
    // marker played it.
    pick_->playOnEnable = false;
    pick_->clip = engine::AudioClip::Make("Pick", 0.5f);
    controller->pickAudioSource = pick_;
    player_ = Make("PlayerCollider");
    player_->tag = CheckPoint::kPlayerTag;
    // Starts 20 units away from the line on which the chain's markers stand, so no trigger fires
    // until a test moves the player.
    player_->transform.SetPosition({0, 0, -20});
    player_->AddComponent<engine::SphereCollider>()->SetTrigger(true);
    // Kinematic, so the body stays where a test puts it instead of being moved by gravity or
    // contacts.
    player_->AddComponent<engine::RigidBody>()->SetKinematic(true);
  }
  // A marker at `at` with a box trigger (and a capsule one too when asked), a renderer and a child mesh.
  CheckPoint* Marker(const char* name, Vec3 at, bool capsule = false) {
    Node* n = Make(name);
    n->transform.SetPosition(at);
    n->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    if (capsule) n->AddComponent<engine::CapsuleCollider>()->SetTrigger(true);
    n->AddComponent<engine::MeshRenderer>();
    auto* marker = n->AddComponent<CheckPoint>();
    marker->chilfMesh = Make("Beam", n)->AddComponent<engine::MeshRenderer>();
    return marker;
  }
  // The capsule wins when a marker has both colliders, matching the one the chain switches on and
  // off. Looking at the box of such a marker would show it enabled at all times in the chain test.
  static engine::Collider* Trigger(const CheckPoint* m) {
    if (auto* capsule = m->GetComponent<engine::CapsuleCollider>()) return capsule;
    return m->GetComponent<engine::BoxCollider>();
  }
  // Compares with the very material handed to the manager, so another material that looks the same
  // would not count.
  bool Lit(const CheckPoint* m) const {
    return m->GetComponent<engine::MeshRenderer>()->sharedMaterial() == green_ && m->chilfMesh->sharedMaterial() == green_;
  }
  // Jumps straight onto the marker rather than travelling there, so markers in between are not
  // touched. The two frames give the physics step time to find the overlap and call the trigger.
  void WalkInto(const CheckPoint* m) {
    player_->transform.SetPosition(m->transform().position());
    Frames(2);
  }

  engine::MaterialRef green_ = engine::Material::Make("Green");
  HudMenuManager* hud_ = nullptr;
  engine::AudioSource* pick_ = nullptr;
  Node* player_ = nullptr;
};

}  // namespace

TEST_F(CheckPoints, AChainIsWalkedInOrderToAFinishThatWins) {
  CheckPoint* a = Marker("A", {0, 0, 0});
  CheckPoint* b = Marker("B", {10, 0, 0}, true);
  CheckPoint* c = Marker("C", {20, 0, 0});
  // A plain node that follows the finish marker, starting hidden so that its activation can be
  // seen.
  Node* flare = Make("Flare");
  flare->SetActive(false);
  a->isStartPoint = true;
  a->nextPoint = &b->node();
  b->nextPoint = &c->node();
  c->nextPoint = flare;
  c->isFinishPoint = true;
  // After this frame the start marker is lit and the triggers of the later markers are off.
  Frames(1);
  EXPECT_TRUE(Lit(a));
  EXPECT_FALSE(Trigger(b)->enabled()) << "a capsule trigger is the one switched";
  EXPECT_TRUE(b->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(Trigger(c)->enabled());

  WalkInto(c);  // too early: its trigger is off
  EXPECT_TRUE(c->node().activeSelf());
  EXPECT_FALSE(MConstants::isGameOver);
  WalkInto(a);
  EXPECT_FALSE(a->node().activeSelf());
  EXPECT_TRUE(pick_->isPlaying());
  EXPECT_TRUE(Trigger(b)->enabled());
  EXPECT_TRUE(Lit(b));
  EXPECT_FALSE(Lit(c));

  // Silences the sound of the first marker before the next one is entered.
  pick_->Stop();
  WalkInto(b);
  EXPECT_FALSE(b->node().activeSelf());
  EXPECT_TRUE(Trigger(c)->enabled());
  EXPECT_TRUE(Lit(c));
  // The clip lasts 0.5 s and a walk takes two frames, so without this stop the sound of the second
  // marker would still be playing at the last check and look like the finish's own.
  pick_->Stop();
  WalkInto(c);
  EXPECT_FALSE(c->node().activeSelf());
  EXPECT_TRUE(flare->activeSelf());
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(pick_->isPlaying()) << "the finish plays no sound";
}

TEST_F(CheckPoints, AMarkerWithoutANextOnlyPlaysItsSoundAndGoesAndOtherCollidersPassThrough) {
  CheckPoint* lone = Marker("Lone", {0, 0, 0});
  Node* enemy = Make("EnemyShot");
  enemy->tag = "Flesh";
  // The callback is called directly, without physics. The same marker is then used for the player,
  // which also shows that the refused collider left it able to work.
  lone->OnTriggerBegin(*enemy->AddComponent<engine::SphereCollider>());
  EXPECT_TRUE(lone->node().activeSelf());
  EXPECT_FALSE(pick_->isPlaying());
  lone->OnTriggerBegin(*player_->GetComponent<engine::SphereCollider>());
  EXPECT_FALSE(lone->node().activeSelf());
  EXPECT_TRUE(pick_->isPlaying());
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(CheckPoints, TheRadarTriggerShowsTheRadarForThePlayerOnly) {
  Node* radar = Make("Radar", &hud_->node());
  auto* group = radar->AddComponent<engine::UiGroup>();
  // The radar is hidden by its transparency while its node stays active, so the checks read alpha.
  group->alpha = 0;
  hud_->Radar = radar;
  auto* trigger = Make("RadarTrigger")->AddComponent<RadarCtrl>();
  Node* other = Make("Civilian");
  trigger->OnTriggerBegin(*other->AddComponent<engine::SphereCollider>());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_TRUE(trigger->node().activeSelf());
  Node* rig = Make("Player");
  // A separate node with the literal tag "Player" is used here, rather than the fixture's collider
  // with the check-point tag.
  rig->tag = "Player";
  trigger->OnTriggerBegin(*rig->AddComponent<engine::SphereCollider>());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(trigger->node().activeSelf());
}

TEST_F(CheckPoints, AFinishLineTakesItsCylinderAwayOnlyOnAValidStayAfterThreeSeconds) {
  auto* line = Make("FinishLine")->AddComponent<FinishLineController>();
  Node* cylinder = Make("Cylinder", &line->node());
  line->cylinder = cylinder;
  auto& feet = *player_->GetComponent<engine::SphereCollider>();
  // Three stays follow: valid at 2 s, not valid at 3.5 s, and valid at 3.5 s. Each of the first
  // two fails one condition, so neither the time nor the flag is enough alone.
  Seconds(2);
  line->isValidFinishLineCrossing = true;
  line->OnTriggerStay(feet);
  EXPECT_TRUE(cylinder->activeSelf()) << "3 s have not passed";
  Seconds(1.5);
  line->isValidFinishLineCrossing = false;
  line->OnTriggerStay(feet);
  EXPECT_TRUE(cylinder->activeSelf()) << "not a valid crossing";
  line->isValidFinishLineCrossing = true;
  line->OnTriggerStay(feet);
  EXPECT_FALSE(cylinder->activeSelf());
}

TEST_F(CheckPoints, AMarkerCopyIsMadeAtItsPlaceUnderItsParent) {
  Node* original = Make("MarkerTemplate");
  original->transform.SetPosition({1, 2, 3});
  Node* place = Make("Place");
  place->transform.SetPosition({5, 0, -4});
  Node* parent = Make("Markers");
  // The parent is moved off the origin to tell world from local placement: a copy given (5, 0, -4)
  // as its local position would end up at x = 105. The template's own position differs as well, so
  // it can't pass for the right place.
  parent->transform.SetPosition({100, 0, 0});
  auto* maker = Make("Maker")->AddComponent<CreateCheckPoint>();
  maker->clone = original;
  maker->transformPos = place;
  maker->parent = parent;
  maker->createObject();
  ASSERT_EQ(parent->childCount(), 1u);
  EXPECT_LT(Vec3::Distance(parent->child(0)->transform.position(), {5, 0, -4}), 1e-4f);
}
