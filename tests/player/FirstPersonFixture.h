#pragma once
// A first-person rig for the hunting-mode tests, built by hand: the in-level HUD with its scope group,
// fire button, out-of-ammo dialog and last-bullet template; the player (layer 11) with its input, the
// view with its look, the main camera 1.6 m up looking along +z with the kit's camera controller, and
// the weapon holder with twelve slots (slot n holds gun id n - 1, weapon number n). Targets are made
// straight ahead, so every shot meets them: animal hit zones (layer 15), kit enemies (layer 13) and
// props (layers 0 and 1).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Clock.h"
#include "engine/input/TouchInput.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelFixture.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/GunPickup.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"

namespace first_person_test {

inline constexpr float kEyeHeight = 1.6f;
inline constexpr int kSlots = 12;

class FirstPersonRig : public testing_support::LevelTest {
 protected:
  /// The HUD (with a player-data holder), the rig with `setUp` run on it before it wakes, one frame.
  void Build(const std::function<void(FirstPersonRig&)>& setUp = {}) {
    hud_ = MakeHud([&](HudMenuManager& hud) {
      engine::Node* n = &hud.node();
      hud.UI = {Make("Group0", n), Make("ScopeOverlay", n)};
      hud.fireBtn = Make("FireButton", n);
      hud.changeGunBtn = Make("ChangeGunButton", n);
      hud.outOfAmmoDialouge = Make("OutOfAmmo", n);
      hud.outOfAmmoDialouge->SetActive(false);
      hud.outOfAmmoText = Make("OutOfAmmoText", n)->AddComponent<engine::Label>();
      hud.ReasonToFailText = Make("ReasonToFail", n)->AddComponent<engine::Label>();
      hud.ReasonToOutOfAmmo = "Out of bullets";
      hud.FpsCamera = Make("WeaponCamera", n)->AddComponent<engine::Camera>();
      hud.RegisteredEnemyToKill = 5;
      killCam_ = host().AssetScene().CreateNode("LastBulletCam");
      hud.LastBulletTemplate = killCam_;
    });

    root_ = Make("FirstPersonPlayer");
    root_->SetActive(false);
    root_->layer = engine::KitWeapon::kPlayerLayer;
    player_ = root_->AddComponent<FirstPersonPlayer>();
    input_ = root_->AddComponent<InputControl>();
    painFade_ = Make("PainFade", root_)->AddComponent<engine::Image>();
    player_->painFadeObj = &painFade_->node();
    fade_ = Make("Fade", root_)->AddComponent<engine::Image>();
    fade_->node().SetActive(false);
    player_->fadeObj = &fade_->node();
    engine::Node* view = Make("View", root_);
    look_ = view->AddComponent<SmoothMouseLook>();
    camera_ = Make("MainCamera", view);
    camera_->tag = "MainCamera";
    camera_->transform.SetLocalPosition({0, kEyeHeight, 0});
    camera_->AddComponent<engine::Camera>();
    kitCamera_ = camera_->AddComponent<engine::KitCamera>();
    engine::Node* holder = Make("Weapons", camera_);
    slots_ = holder->AddComponent<FirstPersonWeaponSlots>();
    slots_->switchTime = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
      engine::Node* n = Make(slot == 0 ? std::string("Hands") : "Gun" + std::to_string(slot - 1), holder);
      n->SetActive(false);
      slots_->weaponOrder.emplace_back(n);
      if (slot == 0) continue;
      auto* weapon = n->AddComponent<FirstPersonWeapon>();
      weapon->weaponNumber = slot;
      weapon->fireRate = 0.1f;
      weapon->reloadTime = 1;
    }
    engine::Node* trigger = Make("PickupTrigger", root_);
    trigger->layer = engine::KitWeapon::kPlayerLayer;
    auto* sphere = trigger->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(1);
    gunPickup_ = trigger->AddComponent<GunPickup>();
    kitCamera_->playerObj = root_;
    kitCamera_->weaponObj = holder;
    if (setUp) setUp(*this);
    root_->SetActive(true);
    hud_->player = player_;
    Frames(1);
  }

  /// A fresh host for the next case of a test (Build again afterwards).
  void NewHost() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    holderTemplate_ = nullptr;
  }

  /// The weapon of gun id `id` (slot id + 1).
  FirstPersonWeapon* Gun(int id) const {
    return slots_->weaponOrder[static_cast<size_t>(id + 1)]->GetComponent<FirstPersonWeapon>();
  }
  FirstPersonWeapon* InHand() const { return dynamic_cast<FirstPersonWeapon*>(player_->WeaponInHand()); }

  /// Holds "Fire" for `seconds` of real time and lets go; returns after the frame that sees the release.
  void HoldFire(double seconds) {
    engine::TouchInput::HoldButton("Fire", seconds);
    Seconds(seconds);
    Frames(2);
  }
  void Press(const char* button) {
    engine::TouchInput::SetButtonDown(button);
    Frames(1);
    engine::TouchInput::SetButtonUp(button);
    Frames(1);
  }

  /// A solid box at `position` (1 m cube) on `layer`, its node returned.
  engine::Node* Box(const std::string& name, engine::Vec3 position, int layer, engine::Node* parent = nullptr) {
    engine::Node* n = Make(name, parent);
    n->transform.SetPosition(position);
    n->layer = layer;
    n->AddComponent<engine::BoxCollider>();
    return n;
  }

  /// An animal at `distance` ahead with one hit zone on its body, the zone's node returned.
  AnimalLocationDamage* Animal(int health, AnimalLocationDamage::BodyParts part = AnimalLocationDamage::BodyParts::Body,
                               float distance = 10) {
    engine::Node* body = Make("Animal");
    body->transform.SetPosition({0, kEyeHeight, distance});
    auto* animal = body->AddComponent<AnimalController>();
    animal->health = health;
    engine::Node* zone = Box("Zone", {0, kEyeHeight, distance}, FirstPersonWeapon::kAnimalLayer, body);
    auto* damage = zone->AddComponent<AnimalLocationDamage>();
    damage->bodyPart = part;
    damage->animalController = animal;
    return damage;
  }

  /// A kit enemy (brain and damage on its body) at `distance` ahead; its body blocks the shot.
  engine::KitEnemy* Enemy(float hitPoints, float distance = 10) {
    engine::Node* body = Box("KitEnemy", {0, kEyeHeight, distance}, FirstPersonWeapon::kEnemyLayer);
    body->transform.SetRotation(engine::Quat::LookRotation(engine::Vec3::Back()));
    auto* brain = body->AddComponent<engine::KitEnemy>();
    brain->sightRange = 0;
    body->AddComponent<engine::KitDamage>()->hitPoints = hitPoints;
    return brain;
  }

  /// A kit enemy whose shot meets a hit zone with `multiplier` in front of its body.
  engine::KitEnemyZone* EnemyZone(float hitPoints, float multiplier, float distance = 10) {
    engine::Node* body = Make("KitEnemy");
    body->transform.SetPosition({0, kEyeHeight, distance + 2});
    body->layer = FirstPersonWeapon::kEnemyLayer;
    auto* brain = body->AddComponent<engine::KitEnemy>();
    brain->sightRange = 0;
    body->AddComponent<engine::KitDamage>()->hitPoints = hitPoints;
    engine::Node* zoneNode = Box("Zone", {0, kEyeHeight, distance}, FirstPersonWeapon::kEnemyLayer, body);
    auto* zone = zoneNode->AddComponent<engine::KitEnemyZone>();
    zone->brain = brain;
    zone->damageMultiplier = multiplier;
    return zone;
  }

  /// Fires the weapon in hand once through the kit's fire request.
  void Shoot() {
    input_->fireHold = true;
    Frames(1);
    input_->fireHold = false;
  }

  HudMenuManager* hud_ = nullptr;
  engine::Node* root_ = nullptr;
  engine::Node* camera_ = nullptr;
  engine::Node* killCam_ = nullptr;
  FirstPersonPlayer* player_ = nullptr;
  InputControl* input_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  engine::KitCamera* kitCamera_ = nullptr;
  FirstPersonWeaponSlots* slots_ = nullptr;
  GunPickup* gunPickup_ = nullptr;
  engine::Image* painFade_ = nullptr;
  engine::Image* fade_ = nullptr;
};

}  // namespace first_person_test
