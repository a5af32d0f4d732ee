// The first-person weapon slots: guns from the record, the ammunition check with its dialog, the
// refill, weapon and health pickups, survival removals and drops, and the level-3 switch hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitHealthPickup.h"
#include "engine/physics/RigidBody.h"
#include "levels/LevelsManager.h"
#include "player/DafualtGunsOff.h"
#include "player/FirstPersonFixture.h"
#include "player/first_person/WeaponPickup.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::Vec3;
using first_person_test::FirstPersonRig;
using first_person_test::kEyeHeight;
using Mode = MConstants::GAME_MODES;

namespace {

// Follows the guns from the player record into the slots, then through running dry, refills,
// pickups and enemy drops. BuildWith writes the record and the reserves before the rig wakes,
// because that is when the slots choose their guns and note the starting reserves. Later tests
// empty guns by hand, let the ammunition check run on a frame or on its 2 s repeat, and look at
// the dialog and the slots. Pickups are made switched off and act once the test switches them on.
// Gun ids, slots and weapon numbers differ by one: id n sits in slot n + 1.
class FirstPersonSlots : public FirstPersonRig {
 protected:
  /// The record's primary and secondary gun; each gun id n starts with 10 x (n + 1) reserve rounds.
  void BuildWith(int primary, int secondary, const std::function<void(FirstPersonRig&)>& more = {}) {
    Build([&](FirstPersonRig& rig) {
      PlayerDataController::Instance->playerData.CurrentSelectedPrimaryGun = primary;
      PlayerDataController::Instance->playerData.CurrentSelectedSecondaryGun = secondary;
      for (int id = 0; id <= 10; ++id) Gun(id)->ammo = 10 * (id + 1);
      if (more) more(rig);
    });
  }
  // Reserve and loaded clip both go, since a gun with rounds left in either is not dry.
  void Empty(FirstPersonWeapon& gun) { gun.ammo = gun.bulletsLeft = 0; }
  bool DialogShown() const { return hud_->outOfAmmoDialouge->activeSelf(); }

  /// A weapon pickup for weapon number `number` lying inside the player's pickup trigger.
  WeaponPickup* PickupInReach(int number, const std::string& name = "Pickup") {
    // Half a metre above the player's origin, within the trigger's radius of 1 m.
    Node* n = Box(name, {0, 0.5f, 0}, 0);
    // Handed back switched off, so that the caller decides when it is met and can set more fields
    // first.
    n->SetActive(false);
    // Kinematic, so it does not fall out of reach.
    n->AddComponent<engine::RigidBody>()->SetKinematic(true);
    auto* pickup = n->AddComponent<WeaponPickup>();
    pickup->weaponNumber = number;
    return pickup;
  }
};

TEST_F(FirstPersonSlots, TheRecordsTwoGunsAreOwnedAndThePrimaryIsInHand) {
  // A gun outside the record is marked as owned before waking, to show that the slots add the
  // record's two guns and take nothing away.
  BuildWith(2, 5, [this](FirstPersonRig&) { Gun(7)->haveWeapon = true; });
  EXPECT_EQ(slots_->Gun1, 2);
  EXPECT_EQ(slots_->Gun2, 5);
  for (int id = 0; id <= 10; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Gun(id)->haveWeapon, id == 2 || id == 5 || id == 7) << "the others keep their scene value";
  }
  // Gun id 2 sits in slot 3, and its starting reserve is 10 x (2 + 1) = 30.
  EXPECT_EQ(slots_->firstWeapon, 3);
  EXPECT_EQ(slots_->currentWeapon, 3);
  EXPECT_EQ(InHand(), Gun(2));
  EXPECT_TRUE(slots_->weaponOrder[3]->activeSelf());
  EXPECT_FALSE(slots_->weaponOrder[1]->activeSelf());
  EXPECT_EQ(slots_->defaultGun1Ammo, 30);
  EXPECT_EQ(slots_->defaultGun2Ammo, 60);
  EXPECT_EQ(slots_->totalWeapons, 3);
  EXPECT_EQ(slots_->playerData.Get(), PlayerDataController::Instance.Get());
}

TEST_F(FirstPersonSlots, ARecordGunIdWithoutASlotFallsBackToTheDefaultGun) {
  struct Case {
    int primary, secondary;
    int gun1, gun2;
  };
  // Valid ids run from 0 to 10. A primary outside that range becomes 3 and a secondary becomes 4;
  // 11 is the first id too high, as it would need slot 12 while the slots end at 11. The valid gun
  // of each pair must stay as it is.
  for (const Case c : {Case{42, 1, 3, 1}, Case{-1, 2, 3, 2}, Case{0, 11, 0, 4}, Case{0, -7, 0, 4}}) {
    SCOPED_TRACE(std::to_string(c.primary) + "/" + std::to_string(c.secondary));
    NewHost();
    BuildWith(c.primary, c.secondary);
    EXPECT_EQ(slots_->Gun1, c.gun1);
    EXPECT_EQ(slots_->Gun2, c.gun2);
    EXPECT_EQ(InHand(), Gun(c.gun1));
    EXPECT_EQ(slots_->defaultGun1Ammo, 10 * (c.gun1 + 1));
    EXPECT_EQ(slots_->defaultGun2Ammo, 10 * (c.gun2 + 1));
    EXPECT_TRUE(log_.Contains("has no slot"));
    // Cleared so that the next case has to produce its own message.
    log_.Clear();
  }
}

// Built on the bare engine without the HUD, and so without the holder of the player record.
class BareSlots : public testing_support::EngineTest {};

// The fallback ids 3 and 4 still decide the noted reserves, but they do not make the guns owned or
// change which weapon comes first.
TEST_F(BareSlots, WithoutAPlayerRecordTheGunsAreThreeAndFourAndTheSceneKeepsItsChoice) {
  Node* holder = Make("Weapons");
  holder->SetActive(false);
  auto* slots = holder->AddComponent<FirstPersonWeaponSlots>();
  for (int slot = 0; slot < first_person_test::kSlots; ++slot) {
    Node* n = Make("Slot" + std::to_string(slot), holder);
    // The reserve equals the slot number, so gun 3 in slot 4 must report 4 and gun 4 in slot 5
    // must report 5.
    if (slot > 0) n->AddComponent<FirstPersonWeapon>()->ammo = slot;
    slots->weaponOrder.emplace_back(n);
  }
  slots->firstWeapon = 6;
  holder->SetActive(true);
  EXPECT_EQ(slots->Gun1, 3);
  EXPECT_EQ(slots->Gun2, 4);
  EXPECT_EQ(slots->firstWeapon, 6);
  EXPECT_FALSE(slots->Gun(3)->haveWeapon);
  EXPECT_EQ(slots->defaultGun1Ammo, 4);
  EXPECT_EQ(slots->defaultGun2Ammo, 5);
}

TEST_F(FirstPersonSlots, ThePrimaryRunningDryTakesTheSecondarysReserveAndOpensTheDialogOnce) {
  BuildWith(0, 1);
  FirstPersonWeapon* primary = Gun(0);
  FirstPersonWeapon* secondary = Gun(1);
  secondary->ammo = 30;
  secondary->bulletsLeft = 5;
  // With the primary dry the secondary's reserve is taken, not moved: it drops from 30 to 0 while
  // its 5 loaded rounds remain.
  Empty(*primary);
  Frames(1);
  EXPECT_TRUE(MConstants::bulletsFinished);
  EXPECT_EQ(secondary->ammo, 0);
  EXPECT_EQ(secondary->bulletsLeft, 5) << "the loaded clip stays";
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(hud_->ReasonToFailText->text, "Out of bullets");

  // Closing the dialog and giving the secondary a new reserve by hand makes it visible if the next
  // check would open the one or take the other again.
  hud_->outOfAmmoDialouge->SetActive(false);
  secondary->ammo = 30;
  // Just past the 2 s after which the check repeats.
  Seconds(2.1);
  EXPECT_TRUE(MConstants::bulletsFinished) << "reported again 2 s later while still dry";
  EXPECT_FALSE(DialogShown()) << "the dialog is shown once until a refill";
  EXPECT_EQ(secondary->ammo, 30) << "the reserve goes once a level";
}

TEST_F(FirstPersonSlots, TheSecondaryRunningDryWithAFullPrimaryChangesNothing) {
  BuildWith(0, 1);
  // The check looks at the weapon in hand, so the secondary is drawn before it is emptied.
  slots_->SelectWeapon(2);
  Frames(1);
  FirstPersonWeapon* primary = Gun(0);
  Empty(*Gun(1));
  Frames(1);
  EXPECT_TRUE(MConstants::bulletsFinished);
  EXPECT_TRUE(slots_->Empty_Gun2);
  EXPECT_EQ(primary->ammo, 10);
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(hud_->outOfAmmoText->node().activeSelf());
  // The repeat stays scheduled although no dialog came up, and that is what keeps the report
  // going.
  EXPECT_TRUE(slots_->HasPendingCall("bullets"));
  Seconds(2.1);
  EXPECT_TRUE(MConstants::bulletsFinished) << "the secondary in hand keeps reporting every 2 s";
}

TEST_F(FirstPersonSlots, NoDialogWhileTheKillCamRunsAndNoneForTheTenthSlot) {
  BuildWith(0, 9, [this](FirstPersonRig&) { Gun(9)->haveWeapon = true; });
  MConstants::IslastBullet = true;
  Empty(*Gun(0));
  Frames(1);
  EXPECT_FALSE(DialogShown());
  // This flag is static; left on, it would hold the dialog back in the next part as well and hide
  // what the slot itself does.
  MConstants::IslastBullet = false;

  slots_->SelectWeapon(FirstPersonWeaponSlots::kNoDialogSlot);
  Frames(1);
  // Without the repeat, the direct call below is the only check that runs. The flag is set
  // beforehand so that its clearing can be seen.
  slots_->CancelCalls("bullets");
  MConstants::bulletsFinished = true;
  slots_->CheckAllWeaponsAmmo();
  EXPECT_FALSE(MConstants::bulletsFinished);
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(slots_->HasPendingCall("bullets"));
}

TEST_F(FirstPersonSlots, ARefillGivesBothGunsTheirStartingReserveAndLetsTheDialogOpenAgain) {
  BuildWith(0, 1);
  Empty(*Gun(0));
  // The secondary loses its reserve but keeps its clip, and the refill must still bring it back to
  // 20.
  Gun(1)->ammo = 0;
  Frames(1);
  ASSERT_TRUE(DialogShown());
  slots_->Invoke("AddBulletsAfterVideo");
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Gun(0)->ammo, 10);
  EXPECT_EQ(Gun(1)->ammo, 20);
  EXPECT_EQ(Gun(0)->bulletsLeft, 0) << "clips are not touched";
  Seconds(2.5);  // the reload empties the reserve into the clip
  // Dry for a second time. The dialog opens again only because the refill lifted the block that
  // lets it show once.
  Empty(*Gun(0));
  Seconds(2.1);
  EXPECT_TRUE(DialogShown());
}

TEST_F(FirstPersonSlots, ARefillAfterAPickupGivesTheNewGunItsOwnStartingReserve) {
  BuildWith(0, 1);
  Seconds(2);
  WeaponPickup* pickup = PickupInReach(6);  // gun id 5, 60 rounds at the start
  pickup->node().SetActive(true);
  Seconds(0.2);
  // The primary was in hand, so its place in the pair goes to the new gun, and the noted starting
  // reserve has to change with it.
  ASSERT_EQ(slots_->Gun1, 5);
  EXPECT_EQ(InHand(), Gun(5));
  Gun(5)->ammo = 0;
  slots_->AddBulletsAfterVideo();
  // 10 x (5 + 1) = 60. A reserve still remembered from gun 0 would give 10.
  EXPECT_EQ(Gun(5)->ammo, 60);
  EXPECT_EQ(Gun(1)->ammo, 20);
}

TEST_F(FirstPersonSlots, ANewWeaponFromAPickupReplacesTheGunInHandAndIsTakenInHand) {
  BuildWith(0, 1, [this](FirstPersonRig&) {
    Node* thrown = host().AssetScene().CreateNode("ThrownRifle");
    Gun(0)->weaponDropObj = thrown;
  });
  // The weapon in hand decides which of the two places the new gun takes, so here the second
  // changes and the first stays.
  slots_->SelectWeapon(2);  // the secondary in hand
  Seconds(2);
  // This reference turns false once the node is destroyed, so it can be tested safely after the
  // pickup is used up.
  engine::Ref<Node> pickup = &PickupInReach(4)->node();  // gun id 3
  pickup->SetActive(true);
  Seconds(0.2);
  EXPECT_FALSE(pickup) << "used up";
  EXPECT_EQ(slots_->Gun1, 0);
  EXPECT_EQ(slots_->Gun2, 3);
  EXPECT_EQ(InHand(), Gun(3));
  EXPECT_TRUE(Gun(3)->haveWeapon);
  EXPECT_FALSE(Gun(1)->haveWeapon) << "a full set throws the weapon in hand";
  EXPECT_TRUE(Gun(0)->haveWeapon);
  EXPECT_EQ(slots_->totalWeapons, 3);
  EXPECT_FALSE(Gun(3)->dropWillDupe);
  EXPECT_TRUE(MConstants::bulletsFinished) << "a pickup always runs the ammunition check";
}

TEST_F(FirstPersonSlots, AnOwnedWeaponsPickupAddsAClipUpToTheLimitOrPlaysTheFullSound) {
  BuildWith(0, 1);
  FirstPersonWeapon* primary = Gun(0);
  // A clip of 10 on top of 5 would make 15, so the limit of 12 must cut it short.
  primary->ammo = 5;
  primary->maxAmmo = 12;
  Seconds(2);
  engine::Ref<Node> first = &PickupInReach(1, "First")->node();
  first->SetActive(true);
  Seconds(0.2);
  EXPECT_EQ(primary->ammo, 12);
  EXPECT_FALSE(first);

  WeaponPickup* second = PickupInReach(1, "Second");
  second->fullSound = engine::AudioClip::Make("Full", 1);
  second->node().SetActive(true);
  // At most 1.2 s after the first pickup was taken, so the second lies in reach but is still
  // ignored, without a sound.
  Seconds(1);
  EXPECT_TRUE(second->node().activeSelf()) << "within 2 s of the last pickup nothing is taken";
  EXPECT_EQ(host().System<engine::AudioSystem>().CountPlays("Full"), 0);
  // Switching it off and on again gives it a new contact with the trigger, this time well past the
  // 2 s pause.
  second->node().SetActive(false);
  Seconds(1.5);
  second->node().SetActive(true);
  Seconds(0.2);
  EXPECT_EQ(host().System<engine::AudioSystem>().CountPlays("Full"), 1);
  EXPECT_EQ(primary->ammo, 12);
  // A full gun takes nothing, so the pickup stays for later.
  EXPECT_TRUE(second->node().activeSelf());
}

TEST_F(FirstPersonSlots, ASurvivalPickupGoesAfterFifteenSecondsAndHandsBackTheMarksStuckInIt) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  BuildWith(0, 1);
  Node* decals = Make("Decals");
  decals->SetActive(false);
  auto* pool = decals->AddComponent<engine::KitDecalPool>();
  // A small pool makes a loss plain: a mark destroyed together with the pickup would leave 2.
  pool->poolSize = 3;
  pool->decalTemplate = host().AssetScene().CreateNode("BulletMark");
  decals->SetActive(true);
  ASSERT_EQ(pool->LiveCount(), 3);

  Node* lying = Box("Pickup", {0, kEyeHeight, 10}, 0);
  lying->SetActive(false);
  auto* body = lying->AddComponent<engine::RigidBody>();
  // Without gravity it stays in the line of fire while it is not yet kinematic.
  body->SetUseGravity(false);
  lying->AddComponent<WeaponPickup>()->weaponNumber = 9;
  lying->SetActive(true);
  engine::Ref<Node> pickup = lying;
  Frames(1);
  Shoot();
  ASSERT_EQ(pickup->childCount(), 1u) << "the shot left its mark in the pickup";
  Seconds(2.6);
  EXPECT_TRUE(body->isKinematic());
  // 2.6 s and 12.5 s add up to 15.1, just past the stay. The mark has to leave its parent before
  // the pickup is destroyed, because children go with their node.
  Seconds(12.5);
  EXPECT_FALSE(pickup);
  EXPECT_EQ(pool->LiveCount(), 3) << "the mark went back to the pool";
  EXPECT_EQ(pool->node().childCount(), 3u);
}

TEST_F(FirstPersonSlots, TheNextWeaponControlOnLevelThreeShowsTheFireButtonAndStopsTheSwitchHint) {
  // Level 4 is the counter-check: the weapon switch works the same, but the hint is left alone.
  for (const int level : {3, 4}) {
    SCOPED_TRACE(level);
    NewHost();
    MConstants::ResetToInitialValues();
    // Set after the reset, which would wipe it, and before the rig wakes.
    MConstants::CurrentLevelNumber = level;
    BuildWith(0, 1);
    hud_->fireBtn->SetActive(false);
    Node* button = hud_->changeGunBtn.Get();
    auto* animator = button->AddComponent<engine::Animator>();
    // A scale as if caught in the middle of the hint's animation. Stopping the animator alone
    // would leave the button enlarged, so level 3 must also bring it back to one.
    button->transform.SetLocalScale({1.3f, 1.3f, 1});
    Press("Select Next Weapon");
    EXPECT_EQ(InHand(), Gun(1)) << "the switch runs as usual";
    EXPECT_EQ(hud_->fireBtn->activeSelf(), level == 3);
    EXPECT_EQ(animator->enabled(), level != 3);
    EXPECT_EQ(button->transform.localScale() == Vec3::One(), level == 3);
  }
}

TEST_F(FirstPersonSlots, AHealthPickupGivesTenToFourteenAndGoesAfterFifteenSecondsInSurvival) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  BuildWith(0, 1);
  player_->hitPoints = 50;
  // Fixes the next random whole number, so the first pickup is worth exactly 12. The second draws
  // freely and is checked against the range.
  engine::Random::PushInts({12});
  // Out of the player's reach, so only its age can remove it.
  Node* far = Box("Health", {5, 0, 5}, 0);
  far->SetActive(false);
  auto* farBody = far->AddComponent<engine::RigidBody>();
  farBody->SetUseGravity(false);
  auto* health = far->AddComponent<engine::KitHealthPickup>();
  far->SetActive(true);
  EXPECT_FLOAT_EQ(health->healthToAdd, 12);
  engine::Ref<Node> expiring = far;
  Seconds(2.6);
  EXPECT_TRUE(farBody->isKinematic());
  Seconds(12.5);
  EXPECT_FALSE(expiring);

  MConstants::CurrentGameMode = Mode::MODE1;
  Node* near = Box("Health", {0, 0.5f, 0}, 0);
  near->SetActive(false);
  near->AddComponent<engine::RigidBody>()->SetKinematic(true);
  near->AddComponent<engine::KitHealthPickup>();
  near->SetActive(true);
  // Read before time passes, because the pickup is gone once it has been taken.
  const float added = near->GetComponent<engine::KitHealthPickup>()->healthToAdd;
  EXPECT_GE(added, 10);
  EXPECT_LE(added, 14);
  engine::Ref<Node> taken = near;
  Seconds(0.2);
  EXPECT_FLOAT_EQ(player_->hitPoints, 50 + added);
  EXPECT_FALSE(taken);
}

// Adds what a survival kill needs: a level manager with a health item, a gun item, and enemies
// that carry a gun. The mode is set before the rig is built, so everything wakes in survival.
class FirstPersonDrops : public FirstPersonSlots {
 protected:
  void SetUp() override {
    MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
    BuildWith(0, 1);
    levels_ = MakeManager(3);
    Node* healthItem = host().AssetScene().CreateNode("HealthItem");
    healthItem->AddComponent<engine::KitHealthPickup>();
    levels_->HealthItem = healthItem;
    gunItem_ = host().AssetScene().CreateNode("GunItem");
    gunItem_->AddComponent<WeaponPickup>()->weaponNumber = 4;
  }
  /// A kit enemy with its default gun (the parent of the marked child) 10 m to the side.
  engine::KitEnemy* ArmedEnemy() {
    Node* body = Make("KitEnemy");
    // Switched off until the gun and its marked child exist, since on waking the enemy looks for
    // its gun through that mark.
    body->SetActive(false);
    body->transform.SetPosition({10, 0, 0});
    Node* gun = Make("Gun", body);
    gun->transform.SetLocalPosition({0, 1, 0});
    Make("DefaultGun", gun)->AddComponent<DafualtGunsOff>();
    auto* brain = body->AddComponent<engine::KitEnemy>();
    brain->sightRange = 0;
    brain->gunItem = gunItem_;
    body->AddComponent<engine::KitDamage>()->hitPoints = 10;
    body->SetActive(true);
    return brain;
  }
  LevelsManager* levels_ = nullptr;
  Node* gunItem_ = nullptr;
};

TEST_F(FirstPersonDrops, ASurvivalKillDropsHealthOrAGunByThePlayersNeed) {
  struct Case {
    const char* name;
    float hitPoints;
    bool primaryEmpty, secondaryEmpty;
    const char* dropped;  // nullptr: nothing
  };
  // Health is looked at first, so a hurt player gets health even with both guns dry. 29 counts as
  // hurt and 30 no longer does. After that, one dry gun of the two is enough for a gun to drop.
  const Case cases[] = {
      {"hurt", 29, false, false, "HealthItem (copy)"},
      {"hurt and dry", 29, true, true, "HealthItem (copy)"},
      {"secondary dry", 100, false, true, "GunItem (copy)"},
      {"primary dry", 100, true, false, "GunItem (copy)"},
      {"well off", 30, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->hitPoints = c.hitPoints;
    // Both guns are set in every case, so a gun emptied earlier cannot decide the next drop.
    Gun(0)->ammo = Gun(0)->bulletsLeft = c.primaryEmpty ? 0 : 10;
    Gun(1)->ammo = Gun(1)->bulletsLeft = c.secondaryEmpty ? 0 : 10;
    engine::KitEnemy* enemy = ArmedEnemy();
    EXPECT_FLOAT_EQ(enemy->bodyStayTime, 4);
    EXPECT_FLOAT_EQ(enemy->gunStayTime, 20);
    ASSERT_EQ(enemy->gunObj.Get(), enemy->node().Find("Gun"));
    enemy->GetComponent<engine::KitDamage>()->ApplyDamage(10);
    Node* item = c.dropped ? engine::FindNode(c.dropped) : nullptr;
    // The enemy's own gun disappears only when an item takes its place.
    EXPECT_EQ(enemy->gunObj->activeSelf(), c.dropped == nullptr);
    if (c.dropped) {
      ASSERT_NE(item, nullptr);
      // The enemy's gun hangs at (10, 1, 0), so the item is expected 1 m to the side, 1 m higher
      // and 1.45 m forward of it.
      EXPECT_LT(Vec3::Distance(item->transform.position(), Vec3(11, 2, 1.45f)), 1e-4f);
      // Removed at once, or the search by name in a later case would find this copy.
      engine::Destroy(item);
    } else {
      EXPECT_EQ(engine::FindNode("HealthItem (copy)"), nullptr);
      EXPECT_EQ(engine::FindNode("GunItem (copy)"), nullptr);
    }
    EXPECT_FALSE(log_.Contains("Drop Enemy gun"));
    engine::Destroy(&enemy->node());
    Frames(1);
  }
}

TEST_F(FirstPersonDrops, ADroppedSurvivalGunGoesAfterItsStayAndTheBodyAfterFourSeconds) {
  // A dry secondary makes sure that the kill drops a gun.
  Gun(1)->ammo = Gun(1)->bulletsLeft = 0;
  for (const float stay : {5.0f, 20.0f}) {
    SCOPED_TRACE(stay);
    engine::KitEnemy* enemy = ArmedEnemy();
    enemy->gunStayTime = stay;
    engine::Ref<Node> body = &enemy->node();
    enemy->GetComponent<engine::KitDamage>()->ApplyDamage(10);
    engine::Ref<Node> gun = engine::FindNode("GunItem (copy)");
    ASSERT_TRUE(gun);
    // 3.9 s and then 4.1 s enclose the moment at which the body goes.
    Seconds(3.9);
    EXPECT_TRUE(body->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(body->activeSelf());
    // The gun goes after its stay or after the 15 s every survival pickup has, whichever is first.
    const float goes = std::min(stay, WeaponPickup::kSurvivalStaySeconds);
    // 4.1 s have passed, so this stops 0.1 s before the end: at 4.9 s for a stay of 5, and at 14.9
    // s for a stay of 20, which the 15 s cut short. The last 0.2 s then cross it.
    Seconds(goes - 4.2);
    EXPECT_TRUE(gun);
    Seconds(0.2);
    EXPECT_FALSE(gun);
    // The body was only switched off, so it is destroyed here before the next round.
    engine::Destroy(body.Get());
  }
}

TEST_F(FirstPersonDrops, OutsideSurvivalTheKitDropsTheEnemysGunItsOwnWay) {
  MConstants::CurrentGameMode = Mode::MODE1;
  engine::KitEnemy* enemy = ArmedEnemy();
  // The player is healthy and both guns have rounds, a state in which a survival kill drops
  // nothing. The gun that appears here therefore comes from the kit's own drop, which also writes
  // the log message.
  enemy->GetComponent<engine::KitDamage>()->ApplyDamage(10);
  EXPECT_TRUE(log_.Contains("Drop Enemy gun"));
  EXPECT_NE(engine::FindNode("GunItem (copy)"), nullptr);
  EXPECT_FALSE(enemy->gunObj->activeSelf());
}

}  // namespace
