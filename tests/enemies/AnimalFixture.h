#pragma once
// A hunting level host for the hunted animal: a HUD with the overlays and banner an animal shows, a
// level manager whose first campaign, expert and flying levels carry the flags a test sets, way-point
// containers, and an animal built the way the animal templates build one (animator with the animal's
// parameters, the start gate set). Draws are queued by the tests where a path or pause depends on one.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Image.h"
#include "levels/LevelFixture.h"

namespace testing_support {

class AnimalTest : public LevelTest {
 protected:
  using Mode = MConstants::GAME_MODES;

  AnimalTest() {
    engine::Random::Seed(777);
    MConstants::CurrentLevelNumber = 1;
  }

  /// The animal's nine bool parameters and its hit trigger; one looping state.
  static engine::AnimatorControllerRef AnimalAnimator() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Animal";
    for (const char* b : {"idle", "walk", "eat", "run", "slomorun", "attack", "swim", "death", "InAttack"}) c->Bool(b);
    c->Trigger("hit");
    c->AddLayer("Base").AddState("Idle", 1.0f);
    return c;
  }

  /// A HUD with the animal's overlays, organ banner and sprites.
  HudMenuManager* Hud() {
    hud = MakeHud([&](HudMenuManager& h) {
      auto panel = [&](const char* name) {
        engine::Node* p = Make(name, &h.node());
        p->SetActive(false);
        return p;
      };
      h.redAlert = panel("RedAlert");
      h.greyAlert = panel("GreyAlert");
      h.bloodSplatterImg = panel("BloodSplatter");
      h.organsCamera = panel("OrgansCamera");
      h.fireBtn = panel("FireButton");
      h.organAlertImage = panel("OrganBanner")->AddComponent<engine::Image>();
      h.headShotImage = engine::Sprite::Make("HeadShot", 64, 64);
      h.heartShotImage = engine::Sprite::Make("HeartShot", 64, 64);
      h.lungShotImage = engine::Sprite::Make("LungShot", 64, 64);
    });
    return hud;
  }

  /// A level manager playing level 1 of the current mode; `flags` fills that level of every list.
  LevelsManager* Levels(const std::function<void(Level&)>& flags = {}) {
    return MakeManager(1, 1, 1, [&](LevelsManager& m) {
      for (auto* list : {&m.Levels, &m.expertLevels, &m.flyingLevels}) {
        if (flags) flags(*(*list)[0]);
      }
    });
  }

  /// A way-point container at `points`, with its eat points.
  AIWaypointsContainer* Path(const char* name, std::initializer_list<engine::Vec3> points,
                             std::initializer_list<int> eatPoints = {}) {
    engine::Node* root = Make(name);
    auto* container = root->AddComponent<AIWaypointsContainer>();
    int i = 0;
    for (const engine::Vec3& p : points) {
      engine::Node* point = Make(std::string(name) + "_" + std::to_string(i++), root);
      point->transform.SetPosition(p);
      container->waypoints.emplace_back(point);
    }
    container->eatPointNumbers = eatPoints;
    return container;
  }

  /// An animal with a head zone on `path`, filled in by `setUp` while inactive (as a level does), then
  /// switched on.
  AnimalController* Animal(AIWaypointsContainer* path, const std::function<void(AnimalController&)>& setUp = {}) {
    engine::Node* n = Make("Animal");
    n->SetActive(false);
    animator = n->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = AnimalAnimator();
    auto* animal = n->AddComponent<AnimalController>();
    animal->isAnimalDataSet = true;
    animal->walkSpeed = 1;
    animal->survivalModeWalkSpeed = 1;
    animal->runSpeed = 2;
    if (path) animal->WayPointRoot = &path->node();
    engine::Node* head = Make("Head", n);
    head->AddComponent<AnimalLocationDamage>()->bodyPart = AnimalLocationDamage::BodyParts::Head;
    healthBg = Make("HealthBar", n);
    animal->healthBarBg = healthBg;
    animal->healthBarImage = Make("Fill", healthBg)->AddComponent<engine::Image>();
    if (setUp) setUp(*animal);
    n->SetActive(true);
    return animal;
  }

  /// The animator bool that `animal` plays now (its last SetAnimation).
  static bool Plays(const AnimalController& a, int parameter) {
    const engine::Animator* own = a.myAnim.Get();
    return own && a.AnimID == parameter && own->GetBool(parameter);
  }

  /// Steps until the animal has started its path (the start-up and its delayed start).
  bool Started(AnimalController* a) {
    return RunUntil([a] { return a->MyTween.IsActive(); }, 8);
  }

  static bool Near(engine::Vec3 a, engine::Vec3 b, float metres = 0.05f) { return engine::Vec3::Distance(a, b) <= metres; }

  HudMenuManager* hud = nullptr;
  engine::Animator* animator = nullptr;  ///< the last animal's
  engine::Node* healthBg = nullptr;
};

}  // namespace testing_support
