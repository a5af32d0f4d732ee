// The first-person weapon: the shot from the hold-to-scope gesture, the refusals, and the hand-over of
// hits to animals, kit enemies and props, with the last-bullet camera on the level's last target.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/kits/firstperson/KitExplosive.h"
#include "engine/kits/firstperson/KitMine.h"
#include "engine/kits/firstperson/KitProps.h"
#include "engine/physics/RigidBody.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/FirstPersonFixture.h"

using engine::Node;
using engine::Vec3;
using first_person_test::FirstPersonRig;
using first_person_test::kEyeHeight;
using Part = AnimalLocationDamage::BodyParts;
using Mode = MConstants::GAME_MODES;

namespace {

// Builds a first-person rig for each test, fires shots at targets placed in front of the player,
// and reads the outcome from the MConstants flags, the HUD, the log and the target's own
// components. The kill cam lives in shared state that outlasts the shot: its flag, its target, a
// spawned camera copy and the HUD parts it switches. Tests that loop over cases therefore undo it
// with ClearKillCam, and wait 0.15 s so that the fire-rate clock lets the next shot out.
class FirstPersonShot : public FirstPersonRig {
 protected:
  void SetUp() override { Build(); }

  /// Fires once and lets the fire-rate clock run out; the target is removed afterwards.
  void ShootAt(Node& target) {
    Shoot();
    // The node passed in can be a hit zone below the animal's root, so the whole hierarchy goes.
    // Callers must not touch the target after this.
    engine::Destroy(&target.root());
    Seconds(0.15);
  }
  // The running kill cam is recognised by the name of the spawned copy, so a null result means
  // that none was started.
  Node* KillCamCopy() { return engine::FindNode("LastBulletCam (copy)"); }
  /// Back to no kill cam between cases.
  void ClearKillCam() {
    MConstants::IslastBullet = false;
    MConstants::isGameOver = MConstants::isPlayerWin = false;
    MConstants::LastBulletTarget.Reset();
    // A copy left over from one case would be found by KillCamCopy in the next one and pass for a
    // new kill cam.
    if (Node* copy = KillCamCopy()) engine::Destroy(copy);
    // Starting the camera on an animal hides the fire button, switches the pain fade off and pulls
    // the far plane in to 1. All three are put back by hand here, since clearing the flags does
    // not do it.
    hud_->fireBtn->SetActive(true);
    painFade_->SetEnabled(true);
    hud_->FpsCamera->farClipPlane = 1000;
    Frames(1);
  }
};

// Checks the gesture on both sides of the release: the button is held for 0.6 s, so at 0.45 s the
// scope is open with no shot fired, and at 0.65 s the release has fired exactly one.
TEST_F(FirstPersonShot, HoldingFireOpensTheScopeAndTheReleaseShootsAndClosesIt) {
  hud_->ActivateThermalView();
  ASSERT_TRUE(MConstants::ThermalVision);
  FirstPersonWeapon* rifle = InHand();
  ASSERT_EQ(rifle, Gun(0));
  engine::TouchInput::HoldButton("Fire", 0.6);
  Seconds(0.45);
  EXPECT_TRUE(player_->zoomed);
  EXPECT_TRUE(hud_->zoomedIn);
  EXPECT_EQ(rifle->shotsFired(), 0);
  Seconds(0.2);
  EXPECT_EQ(rifle->shotsFired(), 1);
  EXPECT_EQ(rifle->bulletsLeft, 9);
  EXPECT_FALSE(input_->fireHold) << "the shot uses the request up";
  EXPECT_FALSE(input_->zoomHold);
  EXPECT_FALSE(player_->zoomed);
  EXPECT_FALSE(MConstants::ThermalVision) << "the scope state closes with the zoom";
  EXPECT_TRUE(hud_->zoomedIn) << "only the zoom control marks the scope view closed";

  // A hold of 0.2 s is too short to count as a scope hold, so the counter must stay at the one
  // shot from before.
  HoldFire(0.2);
  EXPECT_EQ(rifle->shotsFired(), 1) << "a tap does not shoot";
  EXPECT_EQ(FirstPersonWeapon::instance.Get(), rifle);
  EXPECT_EQ(MConstants::Tempweapon.Get(), &rifle->node());
}

TEST_F(FirstPersonShot, NoShotLeavesWhileTheKillCamRunsOrOnceTheLevelIsOverAndTheScopeRequestStays) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"kill cam", [] { MConstants::IslastBullet = true; }},
      {"won", [this] { hud_->GameComplete(); }},
      {"lost", [this] {
         MConstants::isPlayerWin = false;
         hud_->GameOver();
       }},
  };
  FirstPersonWeapon* rifle = InHand();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The won and lost cases leave their flags set, and a leftover flag would refuse the shot for
    // the wrong reason in the next case.
    MConstants::IslastBullet = MConstants::isPlayerWin = MConstants::isGameOver = false;
    c.set();
    // Both requests are set directly, without the touch gesture, so that only the weapon's own
    // refusal decides the result.
    input_->zoomHold = input_->fireHold = true;
    Frames(3);
    EXPECT_EQ(rifle->shotsFired(), 0);
    // A refused shot leaves both requests pending, whereas a shot that goes off uses them up, as
    // the scope test shows.
    EXPECT_TRUE(input_->fireHold);
    EXPECT_TRUE(input_->zoomHold);
  }
}

TEST_F(FirstPersonShot, AnAnimalZoneSetsItsOrganFlagAndTakesTheWeaponsDamage) {
  // With two animals left the kill cam stays out of the way, even for the head case with 5 health,
  // which one shot kills.
  hud_->RegisteredEnemyToKill = 2;
  struct Case {
    Part part;
    int health;
    bool head, heart, lung;
  };
  for (const Case c : {Case{Part::Body, 100, false, false, false}, Case{Part::Head, 100, true, false, false},
                       Case{Part::Heart, 100, false, true, false}, Case{Part::Lung, 100, false, false, true},
                       Case{Part::Head, 5, true, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.part));
    // A decoration animal takes no damage, so the flag the shot set stays to be read; a live animal
    // takes the damage (and forgets the organ of a hit it survives, by its own rule).
    for (bool dummy : {true, false}) {
      SCOPED_TRACE(dummy ? "dummy" : "live");
      AnimalLocationDamage* zone = Animal(c.health, c.part);
      engine::Ref<AnimalController> animal = zone->animalController;
      animal->isDummyAnimal = dummy;
      Frames(1);
      Shoot();
      // Health is not clamped at zero: the live animal with 5 health ends at 5 - 10 = -5.
      EXPECT_EQ(animal->health, dummy ? c.health : c.health - 10);
      if (dummy) {
        EXPECT_EQ(animal->headShot, c.head);
        EXPECT_EQ(animal->heartShot, c.heart);
        EXPECT_EQ(animal->lungShot, c.lung);
      }
      EXPECT_FALSE(MConstants::IslastBullet) << "two animals are left, so even a killing shot just kills";
      engine::Destroy(&animal->node());
      Seconds(0.15);
    }
  }
}

// Pins the threshold for animals. With 10 damage a shot would leave 10 health at 0 and 11 at 1,
// and both start the camera; 12 would be left at 2, so that animal simply takes the damage.
TEST_F(FirstPersonShot, TheShotThatLeavesTheLastAnimalAtOneOrLessStartsTheKillCamInsteadOfDamage) {
  // Setting this once is enough for the loop, because no case kills its animal: two start the
  // camera without damage and the third survives with 2 health.
  hud_->RegisteredEnemyToKill = 1;
  struct Case {
    int health;
    bool killCam;
  };
  for (const Case c : {Case{10, true}, Case{11, true}, Case{12, false}}) {
    SCOPED_TRACE(c.health);
    AnimalLocationDamage* zone = Animal(c.health, Part::Heart);
    engine::Ref<AnimalController> animal = zone->animalController;
    engine::Ref<Node> zoneNode = &zone->node();
    Frames(1);
    Shoot();
    EXPECT_EQ(MConstants::IslastBullet, c.killCam);
    if (c.killCam) {
      EXPECT_TRUE(animal->heartShot) << "the kill cam's shot keeps its organ for the banner";
      EXPECT_EQ(animal->health, c.health) << "the kill cam deals no damage";
      EXPECT_EQ(MConstants::LastBulletTarget.Get(), zoneNode.Get());
      EXPECT_FALSE(hud_->fireBtn->activeSelf());
      EXPECT_FALSE(painFade_->enabled());
      EXPECT_FLOAT_EQ(hud_->FpsCamera->farClipPlane, 1);
      Node* copy = KillCamCopy();
      ASSERT_NE(copy, nullptr);
      // The copy takes over from where the player's camera stands, so the view starts at the
      // shooter.
      EXPECT_EQ(copy->transform.position(), camera_->transform.position());
    } else {
      EXPECT_EQ(animal->health, c.health - 10);
      EXPECT_EQ(KillCamCopy(), nullptr);
    }
    engine::Destroy(&zoneNode->root());
    ClearKillCam();
    Seconds(0.15);
  }
}

// Only the pellet that starts the camera is spared. The first finds 11 - 10 = 1 and triggers it
// without damage; the other two take 10 each, which leaves 11 - 20 = -9.
TEST_F(FirstPersonShot, PelletsThatArriveAfterTheKillCamStartedDealTheirDamage) {
  hud_->RegisteredEnemyToKill = 1;
  FirstPersonWeapon* shotgun = InHand();
  shotgun->projectileCount = 3;
  AnimalLocationDamage* zone = Animal(11);
  Frames(1);
  Shoot();
  EXPECT_TRUE(MConstants::IslastBullet);
  EXPECT_EQ(zone->animalController->health, 11 - 2 * 10);
}

TEST_F(FirstPersonShot, WithoutAKillCamTemplateTheLastShotDealsItsDamage) {
  hud_->RegisteredEnemyToKill = 1;
  // The shot meets the kill cam condition, since 10 - 10 = 0 on the last animal, but with nothing
  // to spawn it has to fall back to plain damage. Otherwise the last animal could not be killed.
  hud_->LastBulletTemplate.Reset();
  AnimalLocationDamage* zone = Animal(10);
  Frames(1);
  Shoot();
  EXPECT_FALSE(MConstants::IslastBullet);
  EXPECT_EQ(zone->animalController->health, 0);
  EXPECT_TRUE(hud_->fireBtn->activeSelf());
}

TEST_F(FirstPersonShot, AttackMissionsKillTheLastAnimalByDamageAndFlyingAndUnderwaterNeverCountAsOne) {
  LevelsManager* levels = MakeManager(3, 3);
  auto* survival = Make("Survival")->AddComponent<SurvivalLevelsManager>();
  auto* stage = Make("Stage")->AddComponent<SurvivalLevel>();
  stage->RegisterEnemyToKill = 1;  // the stage keeps the HUD's target at one animal as it spawns
  survival->survivalLevels = {stage};
  struct Case {
    const char* name;
    Mode mode;
    bool attack, escape, hunt, stageAttack;
    bool pure;
  };
  const Case cases[] = {
      {"campaign attack", Mode::MODE1, true, false, false, false, true},
      {"campaign escape", Mode::MODE1, true, true, false, false, false},
      {"campaign hunt attack", Mode::MODE1, true, false, true, false, false},
      {"campaign plain", Mode::MODE1, false, false, false, false, false},
      {"expert attack", Mode::EXPERT_MODE, true, false, false, false, true},
      {"flying", Mode::MODE4_FLYING, true, false, false, false, false},
      {"underwater", Mode::MODE5_UNDERWATER, true, false, false, false, false},
      {"survival attack stage", Mode::SURVIVAL_MODE, false, false, false, true, true},
      {"survival plain stage", Mode::SURVIVAL_MODE, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, so that it starts with one animal left whatever the previous kill
    // did to the count.
    hud_->RegisteredEnemyToKill = 1;
    MConstants::CurrentGameMode = c.mode;
    // The campaign and expert levels get the same flags, so the answer depends on the mode and not
    // on which of the two levels is consulted.
    for (Level* level : {levels->currentLevel.Get(), levels->expertLevels[2].Get()}) {
      level->animalAttackMission = c.attack;
      level->escapeAttackMission = c.escape;
      level->huntAnimalAttackMission = c.hunt;
    }
    // Survival goes by the stage's own flag: the plain stage case has the level flag on and this
    // one off, and still expects no pure attack mission.
    stage->animalAttackMission = c.stageAttack;
    // Pure means an attack mission without the escape or hunt flag; either of them turns the
    // answer to false.
    EXPECT_EQ(FirstPersonWeapon::PureAttackMission(), c.pure);

    // One hit takes 10 health to 0, so the health condition for the kill cam is met in each case
    // and only the mode and mission can hold it back.
    AnimalLocationDamage* zone = Animal(10);
    Frames(1);
    ShootAt(zone->node());
    // A survival stage's last animal never starts the camera: its arrival would win a run.
    EXPECT_EQ(MConstants::IslastBullet, !c.pure && c.mode != Mode::SURVIVAL_MODE);
    ClearKillCam();
  }
}

TEST_F(FirstPersonShot, AMeleeSwingHitsKitEnemiesWithTheMeleeDamageButAnimalsWithTheWeaponsDamage) {
  FirstPersonWeapon* rifle = InHand();
  // A value unlike the weapon's 10 damage shows which of the two was used: the kit enemy drops
  // from 100 to 50, while the same swing takes an animal from 100 to 90.
  rifle->offhandMeleeDamage = 50;
  engine::KitEnemy* enemy = Enemy(100, 2);
  Frames(1);
  Press("Melee Attack");
  EXPECT_FLOAT_EQ(enemy->GetComponent<engine::KitDamage>()->hitPoints, 50);
  engine::Destroy(&enemy->node());
  // The first swing has to be over before the next press, because a press during an active swing
  // is ignored.
  Seconds(0.5);

  hud_->RegisteredEnemyToKill = 2;
  AnimalLocationDamage* zone = Animal(100, Part::Body, 2);
  Frames(1);
  Press("Melee Attack");
  EXPECT_EQ(zone->animalController->health, 90);
  Press("Melee Attack");
  EXPECT_EQ(zone->animalController->health, 90) << "no new swing while one is active";
  Seconds(0.5);
  Press("Melee Attack");
  EXPECT_EQ(zone->animalController->health, 80) << "a new swing once the last one is over";
}

// Outside survival, the last enemy starts the camera when the shot would bring its hit points to
// zero or when the zone counts as a head. Unlike an animal, an enemy left with exactly 1 hit point
// does not trigger it.
TEST_F(FirstPersonShot, KitEnemyBodiesAndZonesTakeTheHitAndTheLastEnemysKillingOrHeadShotStartsTheKillCam) {
  struct Case {
    const char* name;
    Mode mode;
    int left;
    float multiplier;
    float hitPoints;
    bool killCam;
    float after;  // the enemy's hit points after the shot
  };
  const Case cases[] = {
      {"zone, two left", Mode::MODE1, 2, 2, 100, false, 80},
      {"head, two left", Mode::MODE1, 2, 20, 1000, false, 800},
      {"last, killing", Mode::MODE1, 1, 1, 10, true, 10},
      {"last, not killing", Mode::MODE1, 1, 1, 11, false, 1},
      {"last, head, not killing", Mode::MODE1, 1, 16, 1000, true, 1000},
      {"last, multiplier 15 is no head", Mode::MODE1, 1, 15, 1000, false, 850},
      {"survival, last, killing", Mode::SURVIVAL_MODE, 1, 1, 10, false, 0},
  };
  hud_->HeadShortObj = Make("HeadShotMark");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MConstants::CurrentGameMode = c.mode;
    hud_->RegisteredEnemyToKill = c.left;
    // The counter keeps growing over the cases, so each one compares with the value from just
    // before its shot.
    const int marks = hud_->HeadShortCount;
    engine::KitEnemyZone* zone = EnemyZone(c.hitPoints, c.multiplier);
    engine::Ref<engine::KitEnemy> brain = zone->brain;
    Frames(1);
    // An older "HeadShort" or "last Bullet Effect" entry would satisfy the log checks further
    // down.
    log_.Clear();
    // A negative start value makes a positive one afterwards proof that this shot set the marker.
    player_->hitMarkerTime = -1;
    Shoot();
    EXPECT_EQ(MConstants::IslastBullet, c.killCam);
    // The zone multiplies the weapon's 10 damage: times 2 takes 100 to 80, times 20 takes 1000 to
    // 800. A shot that starts the camera leaves the hit points untouched.
    EXPECT_FLOAT_EQ(brain->GetComponent<engine::KitDamage>()->hitPoints, c.after);
    if (c.killCam) {
      // The enemy stays alive while the camera runs, and with its attack damage at zero its
      // attacks carry none.
      EXPECT_FLOAT_EQ(brain->attackDamage, 0);
      EXPECT_EQ(MConstants::LastBulletTarget.Get(), &zone->node());
      EXPECT_TRUE(log_.Contains("last Bullet Effect"));
      EXPECT_TRUE(hud_->fireBtn->activeSelf()) << "the fire button stays for kit enemies";
    } else {
      EXPECT_GT(player_->hitMarkerTime, 0);
    }
    // A head is a multiplier strictly above 15, so 15 itself earns no mark. The mark is also left
    // out when the kill cam takes the shot, as with multiplier 16 on the last enemy.
    const bool headMark = !c.killCam && c.multiplier > 15;
    EXPECT_EQ(log_.Contains("HeadShort"), headMark);
    EXPECT_EQ(hud_->HeadShortCount, marks + (headMark ? 1 : 0));
    engine::Destroy(&brain->node());
    ClearKillCam();
    Seconds(0.15);
  }
}

TEST_F(FirstPersonShot, AKitEnemyBodyTakesTheHitOnlyWhileItsBrainIsOn) {
  engine::KitEnemy* enemy = Enemy(100);
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(enemy->GetComponent<engine::KitDamage>()->hitPoints, 90);
  EXPECT_GT(player_->hitMarkerTime, 0);
  EXPECT_TRUE(MConstants::BulletFired);
  EXPECT_NEAR(MConstants::BulletInfo.z, 9.5f, 1e-3f) << "where the shot met the enemy's body";
  // Only the brain component is switched off; the enemy's node stays in the scene, and the second
  // shot must still leave 90 hit points.
  enemy->SetEnabled(false);
  Seconds(0.15);
  Shoot();
  EXPECT_FLOAT_EQ(enemy->GetComponent<engine::KitDamage>()->hitPoints, 90);
}

TEST_F(FirstPersonShot, PropsOnLayerZeroAndOneTakeTheHitByKind) {
  struct Case {
    const char* name;
    int layer;
    int kind;  // 0 fruit, 1 breakable, 2 explosive, 3 mine
    bool hit;
  };
  // Layer 0 accepts all four kinds. On layer 1 the breakable is hit but the explosive and the
  // fruit are not, and on layer 5 even a breakable is ignored.
  const Case cases[] = {
      {"fruit", 0, 0, true},     {"breakable", 0, 1, true}, {"explosive", 0, 2, true}, {"mine", 0, 3, true},
      {"breakable on 1", 1, 1, true}, {"explosive on 1", 1, 2, false}, {"fruit on 1", 1, 0, false},
      {"breakable on 5", 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Ref<Node> prop = Box("Prop", {0, kEyeHeight, 10}, c.layer);
    engine::Ref<engine::KitFallingFruit> fruit;
    engine::Ref<engine::Component> blows;  // breakables, explosives and mines go when they take the hit
    switch (c.kind) {
      case 0: fruit = prop->AddComponent<engine::KitFallingFruit>(); break;
      case 1: {
        auto* breakable = prop->AddComponent<engine::KitBreakable>();
        // Less than the weapon's 10 damage, so a single hit is enough to break it.
        breakable->hitPoints = 5;
        blows = breakable;
        break;
      }
      case 2: {
        auto* explosive = prop->AddComponent<engine::KitExplosive>();
        explosive->blast.radius = 0.5f;
        blows = explosive;
        break;
      }
      default: {
        auto* mine = prop->AddComponent<engine::KitMine>();
        mine->blast.radius = 0.5f;
        blows = mine;
        break;
      }
    }
    Frames(1);
    player_->hitMarkerTime = -1;
    Shoot();
    // A fruit survives the hit and reports that it fell. The other kinds are destroyed by it,
    // which empties the reference, so an empty one means the hit was taken.
    const bool took = fruit ? fruit->fallen() : !blows;
    EXPECT_EQ(took, c.hit);
    EXPECT_EQ(player_->hitMarkerTime > 0, c.hit);
    engine::Destroy(prop.Get());
    Seconds(0.15);
  }
}

TEST_F(FirstPersonShot, AShotPushesABodyThatUsesGravity) {
  Node* crate = Box("Crate", {0, kEyeHeight, 5}, 0);
  auto* body = crate->AddComponent<engine::RigidBody>();
  // With gravity off the body must not move at all, which gives the baseline for the second shot.
  body->SetUseGravity(false);
  Frames(1);
  Shoot();
  EXPECT_EQ(body->velocity(), Vec3::Zero());
  Seconds(0.15);
  body->SetUseGravity(true);
  InHand()->force = 1;
  Shoot();
  Frames(1);
  // Gravity changes only the height, so speed along z can come only from the shot.
  EXPECT_GT(body->velocity().z, 0);
}

// Runs the same rig inside the underwater scene, which is registered as an empty scene and loaded
// before the rig is built. The blood template goes into the asset scene, so the copy found later
// by name is one that a hit spawned.
class FirstPersonUnderwater : public FirstPersonShot {
 protected:
  void SetUp() override {
    engine::SceneRegistry::Register(MConstants::Env_UnderWater, [](engine::Scene&) {});
    host().LoadSceneNow(MConstants::Env_UnderWater);
    Build([this](FirstPersonRig&) {
      Node* blood = host().AssetScene().CreateNode("FishBlood");
      hud_->fishBloodFx = blood;
    });
  }
};

TEST_F(FirstPersonUnderwater, EveryAnimalHitShowsTheFishBloodForFiveSecondsButTheKillCamShotDoesNot) {
  hud_->RegisteredEnemyToKill = 2;
  AnimalLocationDamage* zone = Animal(100);
  Frames(1);
  Shoot();
  engine::Ref<Node> blood = engine::FindNode("FishBlood (copy)");
  ASSERT_TRUE(blood);
  EXPECT_EQ(blood->transform.position(), zone->node().transform.position());
  // The checks at 4.8 s and 5.1 s bracket the five-second lifetime. The reference turns empty once
  // the copy is destroyed.
  Seconds(4.8);
  EXPECT_TRUE(blood);
  Seconds(0.3);
  EXPECT_FALSE(blood);

  hud_->RegisteredEnemyToKill = 1;
  // With one animal left and 5 health the next shot would end at -5, so it starts the kill cam.
  // The first blood copy is already gone, so any copy found now would come from this shot.
  zone->animalController->health = 5;
  Shoot();
  EXPECT_TRUE(MConstants::IslastBullet);
  EXPECT_EQ(engine::FindNode("FishBlood (copy)"), nullptr);
}

}  // namespace
