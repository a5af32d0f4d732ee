// The barrel: a drum on the props' layer with its fire (off until the first hit) and its explosion, an
// effect whose animation breaks the barrel's lid and staves off and throws them (the breakable-prop
// component) and which switches itself off a while later. The hurdles: an intact model, and a
// breakable one of three loose pieces on a fixed base that break off as the hurdle is shot.
#include <cstddef>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/PropTemplates.h"
#include "content/SceneParts.h"
#include "core/SelfDeactivator.h"
#include "enemies/ExplosionBarrel.h"
#include "enemies/ExplosionController.h"
#include "engine/Node.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "levels/ZRHurdleBreaker.h"

namespace content {
namespace {

using engine::Node;
using engine::Vec3;

constexpr float kExplosionSeconds = 2.5f;  // the explosion effect shows this long
constexpr float kDebrisMass = 25;          // kilograms: the breakable prop's blast sends it a few metres

// The explosion's animation: one state whose event at its start breaks the barrel apart.
engine::AnimatorControllerRef BurstController() {
  static const engine::AnimatorControllerRef controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "BarrelBurst";
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Burst", kExplosionSeconds, false).Event(0.01f, "Explode");
    return c;
  }();
  return controller;
}

void BuildBarrel(Node& root) {
  auto* barrel = root.AddComponent<ExplosionBarrel>();
  Node* drum = Child(root, "Drum", {0, 0.45f, 0});
  drum->layer = kPropLayer;
  drum->tag = "Metal";
  auto* shape = drum->AddComponent<engine::CapsuleCollider>();
  shape->SetRadius(0.3f);
  shape->SetHeight(0.9f);

  Node* fire = Child(root, "Fire", {0, 0.9f, 0});
  fire->AddComponent<engine::ParticleSystem>();
  fire->SetActive(false);
  barrel->fireEffect = fire;

  Node* explosion = Child(root, "Explosion", {0, 0.45f, 0});
  explosion->AddComponent<engine::ParticleSystem>();
  explosion->AddComponent<SelfDeactivator>()->timeToDecative = kExplosionSeconds;
  explosion->AddComponent<engine::Animator>()->runtimeAnimatorController = BurstController();
  auto* breaker = explosion->AddComponent<ExplosionController>();
  Node* smoke = Child(*explosion, "Smoke", {0, 0.5f, 0});
  smoke->AddComponent<engine::ParticleSystem>();
  smoke->AddComponent<SelfDeactivator>()->timeToDecative = kExplosionSeconds;
  breaker->particle = smoke;
  const Vec3 debris[] = {{0, 0.5f, 0}, {0.3f, 0, 0}, {-0.3f, 0, 0}};
  for (size_t i = 0; i < std::size(debris); ++i) {
    Node* part = Child(*explosion, i == 0 ? "Lid" : "Stave_" + std::to_string(i), debris[i]);
    part->layer = kWreckLayer;
    part->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.1f, 0.3f});
    part->AddComponent<engine::RigidBody>()->SetMass(kDebrisMass);
    breaker->partsToExplode.emplace_back(part);
  }
  explosion->SetActive(false);
  barrel->explosionEffect = explosion;
}
const TemplateBuilder barrelTemplate{kBarrelTemplate, &BuildBarrel};

// One hurdle: `width` metres across, `depth` deep, of three pieces side by side on a low base.
void BuildHurdle(Node& root, float width, float depth, bool metal) {
  auto* hurdle = root.AddComponent<ZRHurdleBreaker>();
  const auto solid = [&](Node& n, Vec3 size) {
    n.layer = kPropLayer;
    if (metal) n.tag = "Metal";
    n.AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  Node* intact = Child(root, "Intact", {0, kHurdleHeight / 2, 0});
  solid(*intact, {width, kHurdleHeight, depth});
  hurdle->actualHurdle = intact;

  Node* broken = Child(root, "Broken");
  constexpr float kBase = 0.3f;  // the base stays when the pieces go
  solid(*Child(*broken, "Base", {0, kBase / 2, 0}), {width, kBase, depth});
  const float piece = width / 3;
  for (int i = 0; i < 3; ++i) {
    Node* p = Child(*broken, "Piece_" + std::to_string(i),
                    {(static_cast<float>(i) - 1) * piece, kBase + (kHurdleHeight - kBase) / 2, 0});
    solid(*p, {piece, kHurdleHeight - kBase, depth});
    p->AddComponent<engine::RigidBody>()->SetKinematic(true);
    hurdle->pieces.emplace_back(p);
  }
  broken->SetActive(false);
  hurdle->expectedHurdle = broken;
  hurdle->breakEffect = Child(root, "BreakEffect", {0, kHurdleHeight, 0})->AddComponent<engine::ParticleSystem>();
  hurdle->breakSound = engine::AudioClip::Make("HurdleBreak", 0.6f);
}

const TemplateBuilder sandbags{kHurdleTemplates[0], [](Node& root) { BuildHurdle(root, 1.8f, 0.6f, false); }};
const TemplateBuilder crates{kHurdleTemplates[1], [](Node& root) { BuildHurdle(root, 1.5f, 0.8f, false); }};
const TemplateBuilder barrier{kHurdleTemplates[2], [](Node& root) { BuildHurdle(root, 2.0f, 0.4f, true); }};

}  // namespace
}  // namespace content
