// The hunted animals' templates, one per species under "Animal_" + its name: the animal with its
// health, speeds, reach, sounds and start flag (birds fly, fish swim); an animator with the animal's
// states and the events of their clips (the growl and the held pose of the attack, the dust of the
// fall); a box body and three organ zones on the animals' layer (head at the front, heart and lung in
// the chest) that the first-person shots meet, each holding the organ model that the thermal view
// shows; the fall-dust spot, a health bar, the save-attack marker, an outline and an on-screen target
// marker above it. Sizes, health and speeds come from the species table (HuntingPlan.cpp).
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
#include "engine/audio/Audio.h"
#include "engine/kits/Outline.h"
#include "engine/kits/TargetMarker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"

namespace content {
namespace {

using engine::Node;
using engine::Vec3;
using BodyParts = AnimalLocationDamage::BodyParts;

/// Layer of the animals' hit zones (the first-person shots look for it).
constexpr int kAnimalLayer = 15;

// The animal's states: each looping state (and the death, for a respawn) leaves for the one whose bool
// is set; the hit reaction plays once on its trigger and hands back to the bools. The attack growls as
// it strikes and then holds its pose; the fall raises the dust as the body lands.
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
    base.states[static_cast<size_t>(base.FindState("Attack"))]
        .Event(0.1f, "OnGrowlSound")
        .Event(0.95f, "SetInAttackAnimation");
    base.AddState("Hit", 0.5f, false);
    base.AddState("Death", 1.5f, false).Event(0.6f, "DeathAnimEvent");
    for (const char* from : {"Idle", "Walk", "Eat", "Run", "SloMoRun", "Attack", "Swim", "InAttack", "Death"}) {
      for (const State& to : kStates) {
        if (std::string_view(from) != to.name) base.AddTransition(from, to.name).If(to.flag).Duration(0.2f);
      }
    }
    base.AddAnyStateTransition("Hit").If("hit").Duration(0.05f);
    base.AddTransition("Hit", "Idle").ExitTime(1);
    base.AddAnyStateTransition("Death").If("death").Duration(0.1f);
    return c;
  }();
  return controller;
}

/// What the organ models are drawn with in the thermal view.
const engine::MaterialRef& OrganMaterial() {
  static const engine::MaterialRef material = engine::Material::Make("ThermalOrgan");
  return material;
}

// A hit zone with the organ model inside it (hidden until the thermal view shows it).
Node* Zone(Node& root, const char* name, Vec3 local, float radius, BodyParts part, const char* organ) {
  Node* n = Child(root, name, local);
  n->layer = kAnimalLayer;
  n->tag = "Flesh";
  n->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  n->AddComponent<AnimalLocationDamage>()->bodyPart = part;
  Node* model = Panel(*n, std::string("Organ_") + organ);
  auto* mesh = model->AddComponent<engine::MeshRenderer>();
  mesh->mesh = std::string("Organ_") + organ;
  mesh->SetSharedMaterial(OrganMaterial());
  return model;
}

// Placeholder clips whose lengths grow with the animal: a cry when hit or killed, the thud of the body,
// the growl of its attack.
void Sounds(AnimalController& animal, const Species& species) {
  const float h = species.size.y;
  const std::string name = species.name;
  animal.dieSound = engine::AudioClip::Make(name + "_Die", 0.6f + 0.2f * h);
  animal.fallSound = engine::AudioClip::Make(name + "_Fall", 0.4f + 0.15f * h);
  animal.growlSound = engine::AudioClip::Make(name + "_Growl", 1.0f + 0.4f * h);
}

void BuildAnimal(Node& root, const Species& species) {
  const Vec3 s = species.size;
  root.layer = kAnimalLayer;
  auto* animal = root.AddComponent<AnimalController>();
  animal->health = species.health;
  animal->walkSpeed = species.walkSpeed;
  animal->survivalModeWalkSpeed = species.walkSpeed + 1;
  animal->runSpeed = species.runSpeed;
  animal->runSpeedMultiPlier = species.runSpeedMultiPlier;
  // A charge strikes from half the body's length and a metre in front of it.
  animal->ditancToAttack = std::max(2.0f, 0.5f * s.z + 1.0f);
  animal->isFlyingAnimal = species.movement == Movement::Flying;
  animal->isSwimmingAnimal = species.movement == Movement::Swimming;
  Sounds(*animal, species);
  auto* animator = root.AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = AnimalStates();
  animal->myAnim = animator;

  Node* body = Child(root, "Body", {0, s.y * 0.55f, 0});
  body->layer = kAnimalLayer;
  body->tag = "Flesh";
  body->AddComponent<engine::BoxCollider>()->SetSize({s.x, s.y * 0.6f, s.z * 0.8f});
  body->AddComponent<AnimalLocationDamage>()->bodyPart = BodyParts::Body;
  const float organ = std::min(s.x, s.y) * 0.25f;
  // The heart first: the thermal switch reads the first organ to know whether they show.
  animal->internalBodyParts.emplace_back(Zone(root, "Heart", {0, s.y * 0.5f, s.z * 0.2f}, organ, BodyParts::Heart, "Heart"));
  animal->internalBodyParts.emplace_back(Zone(root, "Lung", {0, s.y * 0.6f, s.z * 0.05f}, organ, BodyParts::Lung, "Lung"));
  animal->internalBodyParts.emplace_back(
      Zone(root, "Head", {0, s.y * 0.85f, s.z * 0.45f}, std::min(s.x, s.y) * 0.3f, BodyParts::Head, "Brain"));

  // The body falls on its side: the dust rises there.
  animal->particlePosition = Child(root, "DustPoint", {s.x * 0.5f, 0, 0});
  const HealthBarParts bar = WorldHealthBar(root, s.y + 0.25f);
  animal->healthBarBg = bar.frame;
  animal->healthBarImage = bar.fill;
  animal->saveAttack = Panel(root, "SaveAttack");
  animal->saveAttack->transform.SetLocalPosition({0, s.y + 0.9f, 0});
  auto* outline = root.AddComponent<engine::Outline>();
  outline->color = engine::Color{1, 0.2f, 0.1f, 1};
  outline->SetEnabled(false);
  animal->Outline = outline;

  auto* marker = Child(root, "TargetMarker", {0, s.y + 0.5f, 0})->AddComponent<engine::TargetMarker>();
  marker->icon = "TargetMarker";
  // Everything is in place: the animal may start once a level hands it its way points.
  animal->isAnimalDataSet = true;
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
