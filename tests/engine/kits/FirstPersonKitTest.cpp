// The first-person kit on its own (no game hooks installed in this program): weapon timing, clip and
// reload, slots, enemy sight, blasts, the bullet-mark pool and the camera's zoom.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitExplosive.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitInput.h"
#include "engine/kits/firstperson/KitLook.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/kits/firstperson/KitWeaponSlots.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

/// A kit player at the origin with a camera 1.6 m up looking along +z and four slots (empty hands and
/// three guns, all owned, the first in hand).
class Kit : public EngineTest {
 protected:
  void SetUp() override {
    Node* root = Make("Player");
    // Kept inactive until the whole tree is wired, so the components first become active with
    // their slots, player and weapon objects already filled in.
    root->SetActive(false);
    root->layer = KitWeapon::kPlayerLayer;
    player_ = root->AddComponent<KitPlayer>();
    input_ = root->AddComponent<KitInput>();
    Node* view = Make("View", root);
    view->AddComponent<KitLook>();
    camera_ = Make("Camera", view);
    camera_->tag = "MainCamera";
    camera_->transform.SetLocalPosition({0, 1.6f, 0});
    camera_->AddComponent<Camera>();
    auto* kitCamera = camera_->AddComponent<KitCamera>();
    Node* holder = Make("Weapons", camera_);
    slots_ = holder->AddComponent<KitWeaponSlots>();
    slots_->switchTime = 0.5f;
    slots_->firstWeapon = 1;
    for (int slot = 0; slot < 4; ++slot) {
      Node* n = Make("Slot" + std::to_string(slot), holder);
      // The index in this list is the slot number that SelectWeapon and WeaponAt take, so the
      // empty-hands slot needs its entry too.
      slots_->weaponOrder.emplace_back(n);
      if (slot == 0) continue;
      auto* weapon = n->AddComponent<KitWeapon>();
      weapon->haveWeapon = true;
      weapon->fireRate = 0.5f;
      weapon->bulletsPerClip = 3;
      weapon->bulletsLeft = 3;
      // With a clip of 3, a reserve of 4 allows one full reload and then one of a single round.
      weapon->ammo = 4;
      weapon->reloadTime = 1;
    }
    kitCamera->playerObj = root;
    kitCamera->weaponObj = holder;
    root->SetActive(true);
    Frames(1);
  }
  KitWeapon* Weapon(int slot) const { return slots_->WeaponAt(slot); }
  // The box is wide and high but thin along z, so it blocks a line of sight that runs along z.
  Node* Wall(Vec3 at) {
    Node* n = Make("Wall");
    n->transform.SetPosition(at);
    n->transform.SetLocalScale({4, 4, 0.2f});
    n->AddComponent<BoxCollider>();
    return n;
  }

  KitPlayer* player_ = nullptr;
  KitInput* input_ = nullptr;
  KitWeaponSlots* slots_ = nullptr;
  Node* camera_ = nullptr;
};

TEST_F(Kit, ShotsKeepTheFireRateEmptyTheClipAndTheReloadMovesReserveIntoIt) {
  KitWeapon* gun = Weapon(1);
  ASSERT_EQ(player_->WeaponInHand(), gun);
  input_->fireHold = true;
  Frames(3);
  EXPECT_EQ(gun->shotsFired(), 1) << "a held request fires at the fire rate";
  // The extra 0.05 s keeps the check clear of the exact moment at which the next shot falls due.
  Seconds(0.55);
  EXPECT_EQ(gun->shotsFired(), 2);
  Seconds(0.5);
  EXPECT_EQ(gun->shotsFired(), 3);
  EXPECT_EQ(gun->bulletsLeft, 0);
  input_->fireHold = false;
  Frames(1);
  EXPECT_TRUE(gun->reloading()) << "an empty clip reloads by itself";
  Seconds(1.05);
  EXPECT_EQ(gun->bulletsLeft, 3);
  EXPECT_EQ(gun->ammo, 1);
  // Emptied by hand to start the second reload. The first moved 3 of the 4 reserve rounds, so only
  // 1 is left to move although the clip has room for 3.
  gun->bulletsLeft = 0;
  Frames(1);
  Seconds(1.05);
  EXPECT_EQ(gun->bulletsLeft, 1) << "the last reserve round";
  EXPECT_EQ(gun->ammo, 0);
  // With the reserve at 0, a round in the clip still counts; the weapon is empty once both are
  // gone.
  EXPECT_FALSE(gun->empty());
  gun->bulletsLeft = 0;
  EXPECT_TRUE(gun->empty());
}

TEST_F(Kit, EveryPelletIsARayAndPuttingTheWeaponAwayCutsItsReloadShort) {
  KitWeapon* gun = Weapon(1);
  gun->projectileCount = 3;
  gun->damage = 10;
  Node* target = Make("Target");
  // At camera height and straight ahead, so the shots along +z meet it.
  target->transform.SetPosition({0, 1.6f, 8});
  target->AddComponent<BoxCollider>();
  auto* damage = target->AddComponent<KitDamage>();
  Frames(1);
  gun->Fire();
  // Three pellets of 10 take 30 off the 100 hit points.
  EXPECT_FLOAT_EQ(damage->hitPoints, 70);

  gun->Reload();
  ASSERT_TRUE(gun->reloading());
  slots_->SelectWeapon(2);
  EXPECT_TRUE(slots_->switching());
  EXPECT_FALSE(slots_->weaponOrder[1]->activeSelf()) << "the old weapon goes at once";
  EXPECT_FALSE(gun->reloading());
  // The two waits lie on either side of the switch time of 0.5 s: 0.45 s is too early, 0.55 s is
  // past it.
  Seconds(0.45);
  EXPECT_FALSE(slots_->weaponOrder[2]->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(slots_->weaponOrder[2]->activeSelf()) << "the new one comes after the switch time";
  EXPECT_EQ(slots_->currentWeapon, 2);
  // The three pellets cost a single round, so the clip went from 3 to 2 and has to stay there.
  EXPECT_EQ(gun->bulletsLeft, 2) << "a reload cut short fills nothing";
}

TEST_F(Kit, ASwitchGivesWayToANewOneAndAFullSetThrowsTheWeaponInHandOrTheFirstThatMayGo) {
  slots_->SelectWeapon(2);
  Seconds(0.2);
  // Asked for 0.2 s into the switch to slot 2, which needs 0.5 s. Slot 2 must not come up
  // afterwards beside slot 3.
  slots_->SelectWeapon(3);
  Seconds(0.6);
  EXPECT_EQ(slots_->currentWeapon, 3);
  EXPECT_FALSE(slots_->weaponOrder[2]->activeSelf());

  // The original lives in the asset scene; the thrown weapon is recognised by the "(copy)" in its
  // name.
  Node* pickup = host().AssetScene().CreateNode("Slot3Pickup");
  Weapon(3)->weaponDropObj = pickup;
  slots_->UpdateTotalWeapons();
  // Three guns are owned, so the empty-hands slot counts as well. That makes 4 of 4 a full set
  // below.
  EXPECT_EQ(slots_->totalWeapons, 4);
  slots_->maxWeapons = 4;
  slots_->MakeRoomForWeapon();
  EXPECT_FALSE(Weapon(3)->haveWeapon);
  EXPECT_NE(FindNode("Slot3Pickup (copy)"), nullptr);
  EXPECT_EQ(slots_->totalWeapons, 3);

  // With slot 3 gone and slot 2 locked, slot 1 is the only gun left to throw, and 3 of 3 is full
  // again.
  Weapon(2)->canDrop = false;
  slots_->maxWeapons = 3;
  slots_->MakeRoomForWeapon();
  EXPECT_FALSE(Weapon(1)->haveWeapon) << "the weapon in hand is gone, so the first one that may go";
  EXPECT_TRUE(Weapon(2)->haveWeapon);

  slots_->SelectWeapon(2);
  Seconds(0.6);
  slots_->DropWeapon(2);
  EXPECT_TRUE(Weapon(2)->haveWeapon) << "a weapon that may not be thrown stays";
  slots_->SelectWeapon(9);
  EXPECT_TRUE(log_.Contains("no weapon slot 9"));
}

TEST_F(Kit, AnEnemySeesThePlayerWithinRangeAndConeUnlessAWallStandsBetweenThem) {
  Node* body = Make("Enemy");
  body->transform.SetPositionAndRotation({0, 0, 10}, Quat::LookRotation(Vec3::Back()));
  auto* enemy = body->AddComponent<KitEnemy>();
  body->AddComponent<KitDamage>();
  enemy->sightRange = 20;
  enemy->attackRange = 15;
  EXPECT_TRUE(enemy->CanSeePlayer());
  // The test never sets the target; the enemy finds the player by itself.
  EXPECT_EQ(enemy->target.Get(), &player_->node());
  Seconds(1.5);
  EXPECT_GT(enemy->attacks(), 0);
  EXPECT_LT(player_->hitPoints, 100);

  body->transform.SetRotation(Quat::LookRotation(Vec3::Forward()));
  // No frame runs from here on, so each answer below comes from the direct call, which works on a
  // disabled enemy too.
  enemy->SetEnabled(false);
  EXPECT_FALSE(enemy->CanSeePlayer()) << "behind it";
  // The damage carries the place it came from. The enemy still faces away, so it is this hit and
  // not the view cone that makes the player known.
  body->GetComponent<KitDamage>()->ApplyDamage(1, camera_->transform.position());
  EXPECT_TRUE(enemy->CanSeePlayer()) << "a shot gives the player away";
  // The player is 10 away, and being known does not lift the range limit.
  enemy->sightRange = 5;
  EXPECT_FALSE(enemy->CanSeePlayer());
  enemy->sightRange = 20;
  // Halfway between the two. The wall has to block at once, as no frame passes before the check.
  Wall({0, 1.6f, 5});
  EXPECT_FALSE(enemy->CanSeePlayer());
  EXPECT_FALSE(enemy->playerVisible);
}

TEST_F(Kit, AnEnemysDeathCallsItsDeathMethodsDropsItsGunAndSwitchesTheBodyOffLater) {
  Node* body = Make("Enemy");
  body->transform.SetPosition({5, 0, 0});
  auto* enemy = body->AddComponent<KitEnemy>();
  // Keeps the enemy from noticing the player, so only its death is at work here.
  enemy->sightRange = 0;
  enemy->bodyStayTime = 2;
  enemy->deathMessages = {"HideBody"};
  Node* gun = Make("Gun", body);
  enemy->gunObj = gun;
  enemy->gunItem = host().AssetScene().CreateNode("GunItem");
  // Far more than its hit points. The checks up to the wait below run without a frame, so all of
  // this happens inside the call.
  body->AddComponent<KitDamage>()->ApplyDamage(500);
  EXPECT_TRUE(enemy->dead());
  EXPECT_FALSE(enemy->enabled());
  EXPECT_FALSE(gun->activeSelf());
  EXPECT_TRUE(log_.Contains("Drop Enemy gun"));
  Node* dropped = FindNode("GunItem (copy)");
  ASSERT_NE(dropped, nullptr);
  EXPECT_LT(Vec3::Distance(dropped->transform.position(), {5, 0, 0.45f}), 1e-4f);
  EXPECT_FALSE(body->activeSelf()) << "its death method ran";
  // HideBody has already switched the body off, so it is switched on again to let the timed
  // switch-off after 2 s show on its own.
  body->SetActive(true);
  Seconds(2.1);
  EXPECT_FALSE(body->activeSelf()) << "and the body stay ended";
}

TEST_F(Kit, ABlastWeakensWithDistanceSetsOffOtherExplosivesAndIsShownToTheGameFirst) {
  struct Recorder : KitGame {
    int reached = 0;
    void BlastReached(Component&, Collider&) override { ++reached; }
  };
  auto recorder = std::make_unique<Recorder>();
  // Ownership moves to KitGame in the next line. This plain pointer serves to read the count and
  // must not be used once something else is installed.
  Recorder* hooks = recorder.get();
  KitGame::Install(std::move(recorder));

  auto explosive = [&](const char* name, Vec3 at) {
    Node* n = Make(name);
    n->transform.SetPosition(at);
    n->AddComponent<BoxCollider>();
    auto* e = n->AddComponent<KitExplosive>();
    e->blast.radius = 5;
    e->blast.damage = 100;
    return e;
  };
  // Each blast reaches 5. The second explosive and the enemy are both 3 from the barrel, and the
  // enemy is about 4.2 from the second one, so it is hit twice, weakened each time. The player is
  // 10 and 13 away.
  KitExplosive* barrel = explosive("Barrel", {10, 0, 0});
  KitExplosive* second = explosive("Second", {13, 0, 0});
  Node* enemy = Make("Enemy");
  enemy->transform.SetPosition({10, 0, 3});
  enemy->AddComponent<BoxCollider>();
  auto* damage = enemy->AddComponent<KitDamage>();
  Frames(1);
  barrel->ApplyDamage(1);
  EXPECT_TRUE(barrel->detonated());
  // No frame has run since the damage, so the chain goes off within the one call.
  EXPECT_TRUE(second->detonated());
  EXPECT_GT(damage->hitPoints, 0);
  EXPECT_LT(damage->hitPoints, 100);
  // The barrel reaches the second explosive and the enemy, and the second one reaches the enemy:
  // at least three. It is a lower bound, so further colliders in reach do no harm.
  EXPECT_GE(hooks->reached, 3);
  EXPECT_FLOAT_EQ(player_->hitPoints, 100) << "out of reach";
  // The installed hooks outlive the fixture, so they are taken out again for the tests that expect
  // none.
  KitGame::Install(nullptr);
}

TEST_F(Kit, TheMarkPoolReusesTheOldestMarkAndTakesMarksAndArrowsBackFromAnObject) {
  Node* poolNode = Make("Pool");
  // Inactive until the size and template are set, as the pool becomes active with them in place.
  poolNode->SetActive(false);
  auto* pool = poolNode->AddComponent<KitDecalPool>();
  pool->poolSize = 2;
  pool->decalTemplate = host().AssetScene().CreateNode("Mark");
  poolNode->SetActive(true);
  Node* crate = Make("Crate");
  crate->transform.SetPosition({0, 1.6f, 6});
  crate->AddComponent<BoxCollider>();
  Frames(1);
  KitWeapon* gun = Weapon(1);
  // No wait between shots, so each pass of the loop fires. The three rounds in the clip are just
  // enough.
  gun->fireRate = 0;
  for (int i = 0; i < 3; ++i) {
    gun->Fire();
    Frames(1);
  }
  EXPECT_EQ(crate->childCount(), 2u) << "two marks, the oldest one moved to the third hit";
  EXPECT_EQ(pool->LiveCount(), 2);

  Node* arrow = Make("Arrow", crate);
  auto* arrowBody = arrow->AddComponent<RigidBody>();
  arrowBody->SetKinematic(true);
  arrow->AddComponent<KitArrow>();
  // Marks and arrows go different ways: marks return to the pool switched off, ready for reuse,
  // while the arrow is detached, left to physics again and tagged so it can be picked up.
  KitDecalPool::ReleaseStuck(*crate);
  EXPECT_EQ(crate->childCount(), 0u);
  EXPECT_EQ(poolNode->childCount(), 2u);
  EXPECT_FALSE(poolNode->child(0)->activeSelf());
  EXPECT_EQ(arrow->parent(), nullptr);
  EXPECT_FALSE(arrowBody->isKinematic());
  EXPECT_EQ(arrow->tag, "Usable");
}

TEST_F(Kit, TheCameraMovesToTheZoomOfTheWeaponInHandWhileZoomed) {
  auto* camera = camera_->GetComponent<Camera>();
  Weapon(1)->zoomFOV = 20;
  input_->zoomHold = true;
  Seconds(1);
  EXPECT_TRUE(player_->zoomed);
  // Compared almost exactly, so the zoom has to arrive at its target within the second and not
  // merely creep towards it.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
  input_->zoomHold = false;
  Seconds(1);
  EXPECT_FALSE(player_->zoomed);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(Kit, WithoutAGameTheDeathDropsTheWeaponAndFadesOut) {
  Node* fade = Make("Fade");
  fade->SetActive(false);
  player_->fadeObj = fade;
  // Exactly the full hit points, which is enough to kill. No frame runs before the checks, so the
  // drop and the fade start inside this call.
  player_->ApplyDamage(100);
  EXPECT_TRUE(player_->dead());
  EXPECT_TRUE(player_->restarting);
  EXPECT_TRUE(slots_->deadDropped);
  EXPECT_FALSE(Weapon(1)->haveWeapon);
  EXPECT_TRUE(fade->activeSelf());
  // A held request must do nothing after death, even though the gun's clip was never used.
  input_->fireHold = true;
  Frames(3);
  EXPECT_EQ(Weapon(1)->shotsFired(), 0);
}

}  // namespace
