// The hunted animals' templates, one per species under "Animal_" + its name: the animal with its
// health, an animator with the animal states, a box body and three organ zones on the animals' layer
// (head at the front, heart and lung in the chest) that the first-person shots meet, and an on-screen
// target marker above it. Sizes and health come from the species table (HuntingPlan.cpp).
#include <algorithm>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/HuntingPlan.h"
#include "content/SceneParts.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Node.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/kits/TargetMarker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace content {
namespace {

using engine::Node;
using engine::Vec3;
using BodyParts = AnimalLocationDamage::BodyParts;

/// Layer of the animals' hit zones (the first-person shots look for it).
constexpr int kAnimalLayer = 15;

// The animal's states: each looping state leaves for the one whose bool is set; the hit reaction plays
// once on its trigger and hands back to the bools; the death stays.
engine::AnimatorControllerRef AnimalStates() {
  static const engine::AnimatorControllerRef controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Animal";
    struct State {
      const char* name;
      const char* flag;
      float length;
    };
    constexpr State kStates[] = {{"Idle", "idle", 2.0f},      {"Walk", "walk", 1.2f},   {"Eat", "eat", 3.0f},
                                 {"Run", "run", 0.6f},        {"SloMoRun", "slomorun", 1.2f}, {"Attack", "attack", 1.0f},
                                 {"Swim", "swim", 1.5f},      {"InAttack", "InAttack", 1.0f}};
    for (const State& s : kStates) c->Bool(s.flag);
    c->Bool("death");
    c->Trigger("hit");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.defaultState = "Idle";
    for (const State& s : kStates) base.AddState(s.name, s.length);
    for (const State& from : kStates) {
      for (const State& to : kStates) {
        if (&from != &to) base.AddTransition(from.name, to.name).If(to.flag).Duration(0.2f);
      }
    }
    base.AddState("Hit", 0.5f, false);
    base.AddAnyStateTransition("Hit").If("hit").Duration(0.05f);
    base.AddTransition("Hit", "Idle").ExitTime(1);
    base.AddState("Death", 1.5f, false);
    base.AddAnyStateTransition("Death").If("death").Duration(0.1f);
    return c;
  }();
  return controller;
}

void Zone(Node& root, const char* name, Vec3 local, float radius, BodyParts part) {
  Node* n = Child(root, name, local);
  n->layer = kAnimalLayer;
  n->tag = "Flesh";
  n->AddComponent<engine::SphereCollider>()->radius = radius;
  n->AddComponent<AnimalLocationDamage>()->bodyPart = part;
}

void BuildAnimal(Node& root, const Species& species) {
  const Vec3 s = species.size;
  root.layer = kAnimalLayer;
  auto* animal = root.AddComponent<AnimalController>();
  animal->health = species.health;
  root.AddComponent<engine::Animator>()->runtimeAnimatorController = AnimalStates();

  Node* body = Child(root, "Body", {0, s.y * 0.55f, 0});
  body->layer = kAnimalLayer;
  body->tag = "Flesh";
  body->AddComponent<engine::BoxCollider>()->size = {s.x, s.y * 0.6f, s.z * 0.8f};
  body->AddComponent<AnimalLocationDamage>()->bodyPart = BodyParts::Body;
  const float organ = std::min(s.x, s.y) * 0.25f;
  Zone(root, "Head", {0, s.y * 0.85f, s.z * 0.45f}, std::min(s.x, s.y) * 0.3f, BodyParts::Head);
  Zone(root, "Heart", {0, s.y * 0.5f, s.z * 0.2f}, organ, BodyParts::Heart);
  Zone(root, "Lung", {0, s.y * 0.6f, s.z * 0.05f}, organ, BodyParts::Lung);

  auto* marker = Child(root, "TargetMarker", {0, s.y + 0.5f, 0})->AddComponent<engine::TargetMarker>();
  marker->icon = "TargetMarker";
}

struct AnimalTemplates {
  AnimalTemplates() {
    for (const Species& species : AllSpecies()) {
      TemplateBuilder(AnimalTemplateKey(species).c_str(), [&species](Node& root) { BuildAnimal(root, species); });
    }
  }
};
const AnimalTemplates animalTemplates;

}  // namespace
}  // namespace content
