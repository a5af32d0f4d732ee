/*
 * Adds the smaller working parts around the gameplay: loading bars, camera effects, weather,
 * decorations, a target range and the hand events of the gun models. AddGameplayPeriphery searches
 * a scene for its HUD and cameras, so both must be built before it runs; the other public builders
 * extend a node they are given. Things copied during play are templates: a Build function fills a
 * root, a constant ties it to a key, and users fetch it by that key. That is how the fruit thrower
 * gets mango and bomb, and the mango its burst.
 */
#include "content/PeripheryContent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/SceneParts.h"
#include "core/AS_SoundOnHit.h"
#include "core/ArrowCtrl.h"
#include "core/Example.h"
#include "core/Floater.h"
#include "core/HideAndShow.h"
#include "core/LayerCullingScript.h"
#include "core/Loading.h"
#include "core/MangoCtrl.h"
#include "core/MangoTrowerCTRL.h"
#include "core/ResetTime.h"
#include "core/ReuseBottle.h"
#include "core/ReverseMovement.h"
#include "core/Rotator.h"
#include "core/SceneMarkers.h"
#include "core/ScreenShotTaker.h"
#include "core/SinWaveMover.h"
#include "core/SineWaveRotator.h"
#include "core/ThermalNightVisionImageEffect.h"
#include "core/ThrowBottles.h"
#include "core/testScript.h"
#include "core/TimeManager.h"
#include "core/WeatherEffcetManager.h"
#include "core/ZRLowMemoryHandler.h"
#include "enemies/BompCtrl.h"
#include "core/ZRSceneTemplateLoader.h"
#include "core/mangoPieces.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/followWaypoint.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/kits/AutoMoveAndRotate.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/kits/firstperson/KitProps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "player/MuzzleCTRL.h"
#include "player/SpineRecoil.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;

// Each key is used both to register a template and to name its root, and the lookups use the same
// constant. Writing the text out in one of these places would let them drift apart.
constexpr const char* kDecorationsTemplate = "HuntingDecorations";
constexpr const char* kMangoTemplate = "ThrownMango";
constexpr const char* kMangoBurstTemplate = "MangoBurst";
constexpr const char* kBombTemplate = "ThrownBomb";
constexpr int kRangeBottles = 4;
constexpr int kPropLayer = 0;  // the first-person shots break props on this layer

// Visits a node before its children, depth first. The child count is read again on each turn, so
// `visit` should not add or remove nodes; EquipCameras therefore only collects here.
template <typename F>
void Walk(Node& node, const F& visit) {
  visit(node);
  for (size_t i = 0; i < node.childCount(); ++i) Walk(*node.child(i), visit);
}

// The loading overlay's bar: an image that fills each time the overlay shows.
void AddLoadingBar(Node* overlay) {
  // An overlay may be absent, in which case there is nothing to equip.
  if (!overlay) return;
  // The bar and the percentage label are children of the overlay, while the component that drives
  // them sits on the overlay itself and so follows its being shown and hidden.
  auto* bar = Child(*overlay, "LoadingBar")->AddComponent<engine::Image>();
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  auto* loading = overlay->AddComponent<Loading>();
  loading->loadingSlider = bar;
  loading->percentageText = Text(*overlay, "Percentage");
}

// The gameplay cameras: culling distances on each, the thermal view on the first-person one.
void EquipCameras(engine::Scene& scene) {
  // Made on the first call and shared by the cameras of all later scenes.
  static const engine::AudioClipRef thermalOn = engine::AudioClip::Make("ThermalActivate", 0.6f);
  // Collected first and changed afterwards, so no component is added while the tree is being
  // walked.
  std::vector<Node*> cameras;
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    Walk(*scene.root(i), [&](Node& n) {
      // The tag alone is not enough: a node also needs a camera component to count.
      if (n.tag == "MainCamera" && n.GetComponent<engine::Camera>()) cameras.push_back(&n);
    });
  }
  for (Node* n : cameras) {
    // The checks here and on the next line keep a camera that already has a component from getting
    // a second one.
    if (!n->GetComponent<LayerCullingScript>()) n->AddComponent<LayerCullingScript>();
    // Cameras without KitCamera stop here with only their culling distances. The audio source and
    // the thermal view go to the first-person camera alone.
    if (!n->GetComponent<engine::KitCamera>() || n->GetComponent<ThermalNightVisionImageEffect>()) continue;
    auto* source = n->AddComponent<engine::AudioSource>();
    source->playOnEnable = false;
    auto* thermal = n->AddComponent<ThermalNightVisionImageEffect>();
    thermal->thermalActivateSound = thermalOn;
    thermal->SetEnabled(false);  // the HUD's thermal button switches it on
  }
}

// Puts both skies and both effects on one component. The materials are static, so they are made
// once and reused by each scene that has weather.
void AddWeather(engine::Scene& scene) {
  static const engine::MaterialRef clear = engine::Material::Make("Sky_ClearDay", engine::Shader::Find("Skybox/Procedural"));
  static const engine::MaterialRef rainy = engine::Material::Make("Sky_Rain", engine::Shader::Find("Skybox/Procedural"));
  Node* root = scene.CreateNode("WeatherEffects");
  auto* weather = root->AddComponent<WeatherEffcetManager>();
  weather->clearDaySkyBox = clear;
  weather->rainyDaySkyBox = rainy;
  // The rain starts 20 above the root and the sun rays 30 above it.
  Node* rain = Child(*root, "Rain", {0, 20, 0});
  rain->AddComponent<engine::ParticleSystem>();
  Node* sun = Child(*root, "SunRays", {0, 30, 0});
  sun->AddComponent<engine::ParticleSystem>();
  weather->rainEffect = rain;
  weather->clearDayEffect = sun;
}

// Scene decoration of the hunting scenes, copied from its template as the scene is created.
void BuildDecorations(Node& root) {
  // The root takes the template's key as its name, as in the other template builders here.
  root.name = kDecorationsTemplate;
  // A wind vane and a hanging sign swing; a marker arrow spins and bobs; a windmill turns and a
  // stone at its foot sends it the other way; a buoy bobs on the pond; a kite circles the scene.
  Child(root, "WindVane", {-60, 6, 60})->AddComponent<SineWaveRotator>()->_Angle = 25;
  auto* sign = Child(root, "HangingSign", {60, 3, 60})->AddComponent<Rotator>();
  sign->_Angle = 10;
  sign->_Period = 0.5f;
  Node* marker = Child(root, "MarkerArrow", {0, 8, 0});
  marker->AddComponent<ArrowCtrl>();
  marker->AddComponent<Floater>();
  Node* mill = Child(root, "Windmill", {-70, 0, -50});
  auto* blades = Child(*mill, "Blades", {0, 12, 0})->AddComponent<engine::AutoMoveAndRotate>();
  // 45 degrees a second about z, so a full turn takes 8 s.
  blades->rotateDegreesPerSecond = {0, 0, 45};
  // Sits on the mill, not on the blades, and holds a link to the blades' movement so that it can
  // change it.
  mill->AddComponent<ReverseMovement>()->autoMoveAndRotate = blades;
  Child(root, "Buoy", {70, 0, -60})->AddComponent<SinWaveMover>()->m_amplitude = 0.3f;
  Child(root, "Kite", {0, 40, 0})->AddComponent<Example>();

  // A flock of birds laps a ring of way points high over the scene.
  Node* ring = Child(root, "BirdRing");
  auto* points = ring->AddComponent<AIWaypointsContainer>();
  for (int i = 0; i < 6; ++i) {
    // Six points 60 degrees apart close the ring. The turn is about the vertical axis, so the
    // height stays 35: point 0 is at (0, 35, 80), point 1 at about (69, 35, 40), point 3 at (0,
    // 35, -80).
    const Vec3 p = Quat::Euler(0, 60.0f * static_cast<float>(i), 0) * Vec3{0, 35, 80};
    // Added in order around the circle, so neighbours in the list are also neighbours on the ring.
    points->waypoints.emplace_back(Point(*ring, "Point_" + std::to_string(i), p));
  }
  auto* birds = Child(root, "Birds")->AddComponent<followWaypoint>();
  birds->wayPoint = points;

  // Editor helpers placed in the scene, switched off as it starts.
  Node* helpers = Child(root, "EditorHelpers");
  helpers->AddComponent<NewBehaviourScript>();
  auto* hide = root.AddComponent<HideAndShow>();
  hide->ToHide.emplace_back(helpers);
}

// A round object that shots can hit: the layer and the collider both matter for that. The mesh
// takes the node's name, so "Bottle_0" and "Bottle_1" ask for different meshes. Callers add the
// rigid body themselves.
Node* Prop(Node& parent, const std::string& name, Vec3 at, float radius) {
  Node* n = Child(parent, name, at);
  n->layer = kPropLayer;
  n->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  n->AddComponent<engine::MeshRenderer>()->mesh = name;
  return n;
}

// What a broken mango leaves behind: four loose pieces and a splat sound with two variants.
// BuildMango names it as its broken template.
void BuildMangoBurst(Node& root) {
  root.name = kMangoBurstTemplate;
  auto* burst = root.AddComponent<mangoPieces>();
  for (int i = 0; i < 4; ++i) {
    // The pieces lie at x = -0.1, -0.05, 0 and 0.05. With a radius of 0.04 neighbours overlap,
    // which a kinematic body tolerates without being pushed away.
    Node* piece = Prop(root, "Piece_" + std::to_string(i), {0.05f * static_cast<float>(i - 2), 0, 0}, 0.04f);
    piece->AddComponent<engine::RigidBody>()->SetKinematic(true);
    burst->pieces.emplace_back(piece);
  }
  auto* source = root.AddComponent<engine::AudioSource>();
  // The source stays silent when the burst appears; it is handed to the hit sound below, which has
  // the clips.
  source->playOnEnable = false;
  auto* splat = root.AddComponent<AS_SoundOnHit>();
  splat->audiosource = source;
  splat->Sounds = {engine::AudioClip::Make("FruitSplat1", 0.4f), engine::AudioClip::Make("FruitSplat2", 0.4f)};
}

void BuildMango(Node& root) {
  root.name = kMangoTemplate;
  root.layer = kPropLayer;
  root.AddComponent<engine::SphereCollider>()->SetRadius(0.12f);
  // Kinematic, so gravity does not pull it and its path has to be set by code.
  root.AddComponent<engine::RigidBody>()->SetKinematic(true);
  root.AddComponent<engine::MeshRenderer>()->mesh = "Mango";
  root.AddComponent<MangoCtrl>();
  auto* breakable = root.AddComponent<engine::KitBreakable>();
  breakable->hitPoints = 1;
  // Fetched by key, so the mango depends only on the burst's name and not on its builder.
  breakable->brokenTemplate = engine::Assets::Template(kMangoBurstTemplate);
}

// Built like the mango, but with a box collider and no KitBreakable: its explosion and spark are
// child nodes handed to BompCtrl.
void BuildBomb(Node& root) {
  root.name = kBombTemplate;
  root.layer = kPropLayer;
  root.AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  root.AddComponent<engine::RigidBody>()->SetKinematic(true);
  root.AddComponent<engine::MeshRenderer>()->mesh = "Bomb";
  auto* bomb = root.AddComponent<BompCtrl>();
  bomb->Explosion = Panel(root, "Explosion");
  bomb->Spark = Panel(root, "Spark", true);
}

// These four constants do their work by being constructed at program start. Nothing else refers to
// them, but removing one would take its template away from the code that asks for the key.
const TemplateBuilder decorations{kDecorationsTemplate, &BuildDecorations};
const TemplateBuilder mangoBurst{kMangoBurstTemplate, &BuildMangoBurst};
const TemplateBuilder mango{kMangoTemplate, &BuildMango};
const TemplateBuilder bomb{kBombTemplate, &BuildBomb};

}  // namespace

// Call this once the HUD and the cameras are in the scene, as it finds them by searching the root
// nodes. Whatever it creates itself goes on new root nodes.
void AddGameplayPeriphery(engine::Scene& scene, GameplayScene kind) {
  ThermalNightVisionImageEffect::RegisterShader(true);
  HudMenuManager* hud = nullptr;
  // Stops at the first root that holds a HUD. If there is none, `hud` stays null and the loop
  // simply runs out.
  for (size_t i = 0; i < scene.rootCount() && !hud; ++i) hud = scene.root(i)->GetComponentInChildren<HudMenuManager>(true);

  Node* guard = scene.CreateNode("LowMemoryHandler");
  auto* lowMemory = guard->AddComponent<ZRLowMemoryHandler>();
  // Without a HUD the memory handler is still created, but gets no overlay, and no loading bars
  // are added.
  if (hud) {
    lowMemory->loadingOverlay = hud->tempLoading;
    AddLoadingBar(hud->loading.Get());
    AddLoadingBar(hud->tempLoading.Get());
  }
  scene.CreateNode("ScreenShots")->AddComponent<ScreenShotTaker>();
  Node* time = scene.CreateNode("TimeSwitches");
  time->AddComponent<TimeManager>();
  time->AddComponent<ResetTime>();
  time->AddComponent<testScript>();
  EquipCameras(scene);
  // Underwater scenes have no sky to change, so they get neither rain nor sun rays.
  if (kind != GameplayScene::UnderWater) AddWeather(scene);
  if (kind == GameplayScene::Hunting) {
    // Only the loader is placed here, with the template it is to copy; the decorations are not
    // built by this call.
    scene.CreateNode("SceneLoader")->AddComponent<ZRSceneTemplateLoader>()->sceneTemplate =
        engine::Assets::Template(kDecorationsTemplate);
  }
}

// True on every fifth level of the three land sets: levels 5 and 10 have a range, level 7 has
// none.
bool HasTargetRange(const HuntLevelPlan& plan) {
  const bool land = plan.set == HuntSet::Green || plan.set == HuntSet::Savanna || plan.set == HuntSet::Desert;
  return land && plan.level % 5 == 0;
}

// `origin` and `facing` describe the player's place, and offsets are given from there: x to the
// right, y up, z ahead. The results are set as world positions, so the level node's own placement
// does not shift them. With the origin at zero and a facing of 90 degrees to the right, the bottle
// offset (-8, 7, 16) becomes (16, 7, 8).
void AddTargetRange(Node& level, Vec3 origin, Quat facing) {
  // High on the player's left, clear of the animals' ground: bottles thrown up and across to the
  // right, and fruit or a bomb lobbed onto a post ahead.
  Node* range = Child(level, "TargetRange");
  Node* bottles = Child(*range, "BottleThrower");
  // The thrower's own turn is applied after the player's facing: 35 degrees up and 70 to the right
  // as the player sees it.
  bottles->transform.SetPositionAndRotation(origin + facing * Vec3{-8, 7, 16}, facing * Quat::Euler(-35, 70, 0));
  auto* thrower = bottles->AddComponent<ThrowBottles>();
  thrower->timeToThrow = 1.5f;
  for (int i = 0; i < kRangeBottles; ++i) {
    // The bottles wait as a fixed supply, switched off and 50 below the range, out of sight.
    Node* bottle = Prop(*range, "Bottle_" + std::to_string(i), {0, -50, 0}, 0.08f);
    bottle->SetActive(false);
    bottle->AddComponent<engine::RigidBody>()->SetKinematic(true);
    // Thrower and bottle know each other: the bottle holds the thrower, and the thrower lists the
    // bottle's body below.
    bottle->AddComponent<ReuseBottle>()->bottlesList = thrower;
    bottle->AddComponent<engine::KitBreakable>()->hitPoints = 1;
    // The list holds rigid bodies, not nodes, so the body has to be added before this lookup.
    thrower->bottles.emplace_back(bottle->GetComponent<engine::RigidBody>());
  }

  Node* fruit = Child(*range, "FruitThrower");
  // From here to the catch point is 14 across and 8 further ahead at the same height, about 16 in
  // all.
  fruit->transform.SetPosition(origin + facing * Vec3{10, 6, 14});
  auto* lobber = fruit->AddComponent<MangoTrowerCTRL>();
  lobber->Mango = engine::Assets::Template(kMangoTemplate);
  lobber->Bomb = engine::Assets::Template(kBombTemplate);
  Node* post = Child(*range, "CatchPoint");
  post->transform.SetPosition(origin + facing * Vec3{-4, 6, 22});
  lobber->CatchPoint = post;
  lobber->SpawnDuration = 3;
  lobber->JumHightStart = 2;
  lobber->JumHightEnd = 4;
  lobber->FlightDuration = 2;
}

// Gives the menu's loading popup the same bar as the gameplay overlays. The path is searched from
// the canvas, and a canvas without that popup is left as it is.
void AddMenuLoadingBar(Node& canvas) {
  if (Node* popup = canvas.Find("Popups/LOADING")) AddLoadingBar(popup);
}

// Call it once per model: afterwards the model uses the copied controller, and a second call would
// take that copy for an original and add the events again. A model without an animator or
// controller skips the copying but still gets its arms, recoil and muzzle parts.
void AddGunHandEvents(Node& model) {
  // The model's fire animation with the hands' events on it: a copy of its controller, made once.
  if (auto* animator = model.GetComponent<engine::Animator>(); animator && animator->runtimeAnimatorController) {
    // Lasts for the whole program, so models that share a controller also share one copy with
    // events.
    static std::map<const engine::AnimatorController*, engine::AnimatorControllerRef> withEvents;
    const engine::AnimatorController* original = animator->runtimeAnimatorController.get();
    // A controller seen for the first time gets an empty entry, which the block below fills
    // through this reference.
    engine::AnimatorControllerRef& copy = withEvents[original];
    if (!copy) {
      // Editing the original would put the events on every model that uses it, including those
      // without these hand components.
      auto c = std::make_shared<engine::AnimatorController>(*original);
      c->name += "_HandEvents";
      for (engine::AnimatorLayer& layer : c->layers) {
        const int fire = layer.FindState("Fire");
        // A layer without a "Fire" state stays unchanged.
        if (fire < 0) continue;
        // Times are fractions of the state: flash and kick come at the start, and the flash ends
        // halfway, so after 0.1 s in a state of 0.2 s.
        layer.states[static_cast<size_t>(fire)].Event(0, "EnableMuzzli").Event(0, "ApplySpineRecoil").Event(0.5f, "DisableMuzzli");
      }
      copy = c;
    }
    animator->runtimeAnimatorController = copy;
  }
  // The arms are the model's spine: a kick turns the hands and the gun they hold, nothing more.
  Node* arms = Child(model, "Arms");
  // Recoil and muzzle control both go on the model node, beside the animator whose events name
  // their methods.
  auto* recoil = model.AddComponent<SpineRecoil>();
  recoil->spineBone = arms;
  recoil->recoilAmount = 4;
  // Below the arms, so a kick moves the gun, and with it the flash at its front.
  Node* gun = Child(*arms, "HeldGun", {0, 0, 0.3f});
  auto* muzzle = model.AddComponent<MuzzleCTRL>();
  auto* flash = Child(*gun, "HandMuzzleFlash", {0, 0, 0.5f})->AddComponent<engine::MeshRenderer>();
  flash->mesh = "MuzzleFlash";
  // Hidden until the fire animation switches it on; otherwise the flash would be visible from the
  // start.
  flash->SetEnabled(false);
  muzzle->muzzle = flash;
  muzzle->Gun = gun;
}

}  // namespace content
