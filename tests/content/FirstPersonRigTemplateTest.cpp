// The first-person rig template on a small hunting level: its parts are wired, the record's guns are in
// the holder, the hold-to-scope shot on the last animal plays the real last-bullet camera to a win, a
// loss during its flight stays a loss, and the player's death opens the level-end menu.
#include <gtest/gtest.h>

#include "content/FirstPersonRigTemplate.h"
#include "content/LevelEndContent.h"
#include "content/StartupScene.h"
#include "core/PlayerDataController.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/input/TouchInput.h"
#include "engine/kits/firstperson/KitBody.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Camera.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"
#include "player/first_person/WeaponPickup.h"
#include "player/first_person/ZoomSlider.h"
#include "player/movebullet.h"
#include "ContentFixture.h"

using namespace engine;

namespace {

// A small level built by hand: flat ground, a bare HUD with just the parts these tests look at,
// and the player's rig.
class FirstPersonLevel : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});

    Node* hudNode = Make("HUD");
    // The node is off while the fields are filled and is switched on at the end, so the manager
    // first becomes active with its menus and templates in place.
    hudNode->SetActive(false);
    hud_ = hudNode->AddComponent<HudMenuManager>();
    hud_->playerDataTemplate = Assets::Template(content::kPlayerDataTemplate);
    // Panels start hidden, so a test that finds one active knows the level's end opened it.
    auto panel = [&](const char* name) {
      Node* p = Make(name, hudNode);
      p->SetActive(false);
      return p;
    };
    hud_->gameOverMenu = panel("GameOverMenu");
    hud_->rewardMenu = panel("RewardMenu");
    hud_->UI = {Make("Controls", hudNode), Make("ScopeOverlay", hudNode)};
    hud_->fireBtn = Make("FireButton", hudNode);
    hud_->LastBulletTemplate = Assets::Template(content::kLastBulletTemplate);
    // A single kill is left, which makes the one animal a test adds the last one.
    hud_->RegisteredEnemyToKill = 1;
    hudNode->SetActive(true);

    // The rig comes after the HUD, so its camera and player are handed to the manager only now. It
    // starts 0.05 above the ground, whose top is at y 0.
    rig_ = content::FirstPersonRigPartsOf(
        *host().Instantiate(*Assets::Template(content::kFirstPersonRigTemplate), Vec3{0, 0.05f, 0}, Quat::Identity()));
    hud_->FpsCamera = rig_.weaponCamera;
    hud_->player = rig_.player;
    Frames(2);
  }

  /// An animal `distance` ahead with a heart zone at eye height.
  AnimalController* Animal(int health, float distance = 15) {
    Node* body = Make("Animal");
    body->transform.SetPosition({0, 0, distance});
    auto* animal = body->AddComponent<AnimalController>();
    animal->health = health;
    Node* zone = Make("Heart", body);
    zone->layer = FirstPersonWeapon::kAnimalLayer;
    // Set as a world position after parenting, so the zone ends up straight ahead of the player's
    // eyes and a shot fired without aiming meets it.
    zone->transform.SetPosition({0, content::kFirstPersonEyeHeight + 0.05f, distance});
    zone->AddComponent<BoxCollider>();
    auto* part = zone->AddComponent<AnimalLocationDamage>();
    part->bodyPart = AnimalLocationDamage::BodyParts::Heart;
    part->animalController = animal;
    return animal;
  }
  /// Holds "Fire" for a scoped shot and lets go.
  void ScopedShot() {
    // The hold ends at 0.7 and the frames run on to 0.8, so the button has been released, and the
    // shot fired, by the time this returns.
    TouchInput::HoldButton("Fire", 0.7);
    Seconds(0.8);
  }

  HudMenuManager* hud_ = nullptr;
  content::FirstPersonRigParts rig_;
};

TEST_F(FirstPersonLevel, TheTemplateIsWiredAndTheHolderCarriesTheRecordsGuns) {
  ASSERT_TRUE(rig_.player && rig_.input && rig_.look && rig_.camera && rig_.slots && rig_.weaponCamera);
  EXPECT_EQ(rig_.root->name, "FirstPersonPlayer (copy)");
  EXPECT_EQ(Camera::main(), rig_.camera->GetComponent<Camera>());
  auto* kitCamera = rig_.camera->GetComponent<KitCamera>();
  EXPECT_EQ(kitCamera->playerObj.Get(), rig_.root);
  EXPECT_EQ(kitCamera->weaponObj.Get(), &rig_.slots->node());
  EXPECT_EQ(FirstPersonPlayer::instance.Get(), rig_.player);
  EXPECT_EQ(InputControl::instance.Get(), rig_.input);
  EXPECT_EQ(SmoothMouseLook::instance.Get(), rig_.look);
  EXPECT_EQ(rig_.look->input.Get(), rig_.input);
  EXPECT_EQ(rig_.player->slots.Get(), rig_.slots);

  // The order holds one entry more than there are guns. Ids count from 0 and weapon numbers from
  // 1, so gun 0 has number 1 and the last gun has number kFirstPersonGuns.
  ASSERT_EQ(rig_.slots->weaponOrder.size(), static_cast<size_t>(content::kFirstPersonGuns + 1));
  const auto& record = PlayerDataController::Instance->playerData;
  EXPECT_EQ(rig_.slots->Gun1, record.CurrentSelectedPrimaryGun);
  EXPECT_EQ(rig_.slots->Gun2, record.CurrentSelectedSecondaryGun);
  FirstPersonWeapon* inHand = FirstPersonWeapon::instance.Get();
  ASSERT_NE(inHand, nullptr);
  EXPECT_EQ(inHand, rig_.slots->Gun(rig_.slots->Gun1));
  EXPECT_EQ(inHand->node().name, "ScoutRifle");
  for (int id = 0; id < content::kFirstPersonGuns; ++id) {
    SCOPED_TRACE(id);
    FirstPersonWeapon* gun = rig_.slots->Gun(id);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->weaponNumber, id + 1);
    ASSERT_TRUE(gun->weaponDropObj);
    // The dropped pickup must carry the gun's own number, or picking it up would give a different
    // gun.
    EXPECT_EQ(gun->weaponDropObj->GetComponent<WeaponPickup>()->weaponNumber, id + 1);
    // Guns without scope values are skipped. With a scope, more zoom means a narrower view: a
    // zoomMax of 20 must give a zoomFOV of 12.
    if (auto* scope = gun->node().GetComponent<GunScopeZoomValues>()) {
      EXPECT_FLOAT_EQ(gun->zoomFOV, 32 - scope->zoomMax);
    }
  }
  EXPECT_NE(rig_.root->GetComponentInChildren<KitBody>(true)->copy(), nullptr) << "the body copy is made";
  EXPECT_NE(Assets::Template(content::kFirstPersonHealthPickupTemplate), nullptr);
}

TEST_F(FirstPersonLevel, AScopedShotOnTheLastAnimalFliesTheLastBulletAndWinsTheLevel) {
  AnimalController* animal = Animal(40);
  Frames(1);
  // ScopedShot is not used here because the test has to look in the middle of the hold: at 0.5 the
  // scope is up and the button still down, and 0.3 later it has been let go.
  TouchInput::HoldButton("Fire", 0.7);
  Seconds(0.5);
  EXPECT_TRUE(rig_.player->zoomed);
  EXPECT_TRUE(hud_->zoomedIn);
  Seconds(0.3);
  ASSERT_TRUE(MConstants::IslastBullet);
  EXPECT_EQ(animal->health, 40) << "the bullet camera deals no damage";
  EXPECT_TRUE(animal->heartShot);
  EXPECT_FALSE(hud_->fireBtn->activeSelf());
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 120));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(animal->health, 40);
  // Puts time back to normal speed, so the wait for the reward menu does not depend on the scale
  // the bullet camera left behind.
  host().clock().timeScale = 1;
  Seconds(1.1);
  EXPECT_TRUE(hud_->rewardMenu->activeSelf());
  EXPECT_FALSE(hud_->gameOverMenu->activeSelf());
}

TEST_F(FirstPersonLevel, ALossDuringTheLastBulletsFlightStaysALoss) {
  // At 40 instead of the usual 15 the bullet has further to fly, which leaves time to kill the
  // player on the way.
  Animal(40, 40);
  Frames(1);
  ScopedShot();
  ASSERT_TRUE(MConstants::IslastBullet);
  movebullet* flight = FindFirstOfType<movebullet>();
  ASSERT_NE(flight, nullptr);
  // Waits until the flight is really under way, so the death falls within it and not before it.
  ASSERT_TRUE(RunUntil([&] { return flight->running(); }, 5));
  rig_.player->ApplyDamage(500);  // killed while the bullet is still on its way
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 30));
  EXPECT_FALSE(MConstants::isPlayerWin);
  // The bullet may be destroyed during the wait, which a Ref can show and a raw pointer cannot.
  // Either a destroyed or a switched-off bullet counts as the end of its flight.
  engine::Ref<movebullet> bullet = flight;
  ASSERT_TRUE(RunUntil([&] { return !bullet || !bullet->node().activeSelf(); }, 200));
  EXPECT_FALSE(MConstants::isPlayerWin) << "the bullet's arrival does not turn the loss into a win";
  host().clock().timeScale = 1;
  Seconds(2.5);
  EXPECT_TRUE(hud_->gameOverMenu->activeSelf());
  EXPECT_FALSE(hud_->rewardMenu->activeSelf());
}

TEST_F(FirstPersonLevel, ThePlayersDeathOpensTheLevelEndMenu) {
  rig_.player->ApplyDamage(500);
  // Checked before any frame runs: the guns must go away within ApplyDamage itself, not when the
  // fade is over.
  EXPECT_FALSE(rig_.slots->node().activeSelf());
  // The wait is built on the player's own fade time, so it follows a change to it: a fade of 2
  // seconds gives 3.2.
  Seconds(rig_.player->fadeSeconds + 1.2);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(hud_->gameOverMenu->activeSelf());
}

}  // namespace
