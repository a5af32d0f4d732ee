#pragma once
// A level host for the AI shooter: a walkable floor, the player's aim point with a body the enemy
// fire can hurt, and an AI built the way the enemy templates build one (agent, animator with the AI's
// parameters, a kinematic ragdoll with hit zones and a chest bone, three weapon children, a health
// bar). Draws are seeded; tests queue exact draws where a boundary matters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRDamage.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "levels/LevelFixture.h"
#include "levels/ZrPlayerUIController.h"

namespace testing_support {

class AIShooterTest : public LevelTest {
 protected:
  AIShooterTest() { engine::Random::Seed(12345); }

  /// The parts of a built AI.
  struct AI {
    engine::Node* root = nullptr;
    EnhancedAIShooterWithHealth* ai = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::RigidBody* hips = nullptr;
    engine::RigidBody* chest = nullptr;
    engine::RigidBody* head = nullptr;
    engine::RigidBody* hat = nullptr;
    ZRAIWeapon* weapons[3] = {};
    engine::Node* healthBg = nullptr;
    engine::Image* healthFill = nullptr;
  };

  /// The AI's animator parameters; one looping state, so shots come only from the test.
  static engine::AnimatorControllerRef Controller(const char* name) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    for (const char* b : {"isIdle", "isPatrolling", "isShooting", "isInCover", "isCrouching", "isRunning"}) c->Bool(b);
    c->Int("IdleID");
    for (const char* t : {"Reload", "Taunt", "Hit", "Die", "Jump", "Climb", "Vault", "Swing", "Teleport"}) c->Trigger(t);
    c->AddLayer("Base").AddState("Idle", 1.0f);
    return c;
  }

  /// A 40 x 40 floor (top at y = 0), baked.
  void Floor(float size = 40) {
    engine::Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
    ground->AddComponent<engine::NavStatic>();
    ASSERT_TRUE(engine::Navigation::Bake());
  }

  /// The player's aim point with a "Flesh" body on the player's layer around it.
  engine::Node* Player(engine::Vec3 at) {
    engine::Node* body = Make("PlayerBody");
    body->transform.SetPosition(at);
    body->tag = "Flesh";
    body->layer = ZrPlayerUIController::kPlayerLayer;
    body->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    engine::Node* aim = Make("PlayerAim", body);
    aim->transform.SetLocalPosition({0, 0, 0});
    return aim;
  }

  /// The player side that takes the enemy fire (with its ads facade made first).
  ZrPlayerUIController* PlayerSide() {
    MakeAds();
    auto* side = Make("PlayerSide")->AddComponent<ZrPlayerUIController>();
    side->currentHealth = side->maxHealth;
    return side;
  }

  /// An AI at `at`, filled in by `setUp` while inactive (as a spawn point does), then switched on.
  AI MakeAI(engine::Vec3 at, engine::Node* target, const std::function<void(AI&)>& setUp = {}) {
    AI a;
    a.root = Make("Enemy");
    a.root->SetActive(false);
    a.root->layer = 15;
    a.root->transform.SetPosition(at);
    a.agent = a.root->AddComponent<engine::NavAgent>();
    a.animator = a.root->AddComponent<engine::Animator>();
    a.audio = a.root->AddComponent<engine::AudioSource>();
    a.audio->playOnEnable = false;
    a.ai = a.root->AddComponent<EnhancedAIShooterWithHealth>();
    a.ai->targetTransform = target;
    a.ai->audioSource = a.audio;
    a.ai->enemyLayerMask = engine::LayerMask::Of({0, 9, ZrPlayerUIController::kPlayerLayer});
    a.ai->animatorControllers = {Controller("Rifle"), Controller("Shotgun"), Controller("Pistol")};

    auto body = [&](const char* name, engine::Node* parent, engine::Vec3 local, ZRDamage::BodyParts part) {
      engine::Node* n = Make(name, parent);
      n->layer = 15;
      n->transform.SetLocalPosition(local);
      auto* rb = n->AddComponent<engine::RigidBody>();
      n->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      n->AddComponent<ZRDamage>()->bodyPart = part;
      return rb;
    };
    a.hips = body("Hips", a.root, {0, 1.0f, 0}, ZRDamage::BodyParts::Body);
    a.chest = body("Chest", &a.hips->node(), {0, 0.4f, 0}, ZRDamage::BodyParts::Heart);
    a.head = body("Head", &a.chest->node(), {0, 0.4f, 0}, ZRDamage::BodyParts::Head);
    a.animator->SetBone(engine::HumanBone::Hips, &a.hips->node());
    a.animator->SetBone(engine::HumanBone::Chest, &a.chest->node());
    a.animator->SetBone(engine::HumanBone::Head, &a.head->node());

    engine::Node* hat = Make("Hat", &a.head->node());
    hat->transform.SetLocalPosition({0, 0.25f, 0});
    a.hat = hat->AddComponent<engine::RigidBody>();
    auto* hatBox = hat->AddComponent<engine::BoxCollider>();
    hatBox->SetSize({0.25f, 0.1f, 0.25f});
    hatBox->SetEnabled(false);
    a.ai->extraObjects = {a.hat};

    const char* names[] = {"Rifle", "Shotgun", "Pistol"};
    for (int i = 0; i < 3; ++i) {
      engine::Node* w = Make(names[i], &a.chest->node());
      w->transform.SetLocalPosition({0.3f, 0, 0.4f});
      auto* weapon = w->AddComponent<ZRAIWeapon>();
      engine::Node* muzzle = Make("FirePoint", w);
      muzzle->transform.SetLocalPosition({0, 0, 0.3f});
      weapon->firePoint = muzzle;
      auto* tracer = Make("Tracer", muzzle)->AddComponent<engine::ParticleSystem>();
      tracer->playOnAwake = false;
      weapon->bulletParticle = tracer;
      auto* flash = Make("Flash", muzzle)->AddComponent<engine::ParticleSystem>();
      flash->playOnAwake = false;
      weapon->muzzleParticle = flash;
      engine::Node* model = Make("Model", w);
      weapon->weaponRB = model->AddComponent<engine::RigidBody>();
      auto* box = model->AddComponent<engine::BoxCollider>();
      box->SetSize({0.08f, 0.1f, 0.6f});  // clear of the body it hangs beside
      box->SetEnabled(false);
      weapon->weaponCollider = box;
      weapon->fireAudio = engine::AudioClip::Make(std::string("Fire") + names[i], 0.2f);
      weapon->reloadAudio = engine::AudioClip::Make(std::string("Reload") + names[i], 1.0f);
      if (i == 1) {
        weapon->pelletsPerShot = 5;
        weapon->magazineSize = 6;
      }
      a.weapons[i] = weapon;
      a.ai->WeaponsList.emplace_back(weapon);
    }

    a.healthBg = Make("HealthBar", a.root);
    a.healthFill = Make("Fill", a.healthBg)->AddComponent<engine::Image>();
    a.ai->healthBarBg = a.healthBg;
    a.ai->healthBarImage = a.healthFill;
    a.ai->deathAudio = engine::AudioClip::Make("Death", 1.0f);
    a.ai->hitReactionAudio = engine::AudioClip::Make("Hit", 0.3f);

    if (setUp) setUp(a);
    a.root->SetActive(true);
    return a;
  }

  /// Removes the animator before set-up (the AI must carry on without one).
  void DestroyNowAnimator(AI& a) {
    host().DestroyNow(a.animator);
    a.animator = nullptr;
  }

  /// Points for cover, patrol or escape, at world positions.
  std::vector<engine::Ref<engine::Node>> Points(const char* prefix, std::initializer_list<engine::Vec3> at) {
    std::vector<engine::Ref<engine::Node>> out;
    int i = 0;
    for (engine::Vec3 p : at) {
      engine::Node* n = Make(std::string(prefix) + std::to_string(i++));
      n->transform.SetPosition(p);
      out.emplace_back(n);
    }
    return out;
  }

  static float Flat(engine::Vec3 a, engine::Vec3 b) {
    a.y = 0;
    b.y = 0;
    return engine::Vec3::Distance(a, b);
  }
};

}  // namespace testing_support
