// The island game's scene "Island_Env": three islands in a row along x, each with the objects built in
// order and its ground painted black while it is locked; the view's target that slides between them
// with the camera on it; and the interface: the gold and its bar, the build button (held down), the
// free-gold video button, the previous, next and home buttons, the completion banner, the no-video
// popup, the out-of-gold hint and the percentage label over the object being built.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/SceneParts.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/UiParticleEffect.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "menus/Island.h"
#include "menus/IslandBuildController.h"
#include "menus/IslandObjectToReveal.h"
#include "menus/IslandObjectsToHide.h"

namespace content {
namespace {

using engine::Node;

// An object's shader progress runs from 2 (hidden) down to 1 (whole): at speed 0.25 that is about
// 5.3 s of holding the build button, some 40 gold at the drain of 10 gold a second.
constexpr float kObjectStart = 2;
constexpr float kObjectWhole = 1;
constexpr float kObjectSpeed = 0.25f;
// World units between island centres: 60 puts them at x = 0, 60 and 120. The widest row, five
// objects 8 apart, reaches 16 to either side of its centre, so neighbours stay well clear of each
// other.
constexpr float kIslandSpacing = 60;

// The name doubles as the node name and the prefix of the material names, for example "BeachSand"
// and "BeachHut". The objects stand from left to right in list order, which is also the order they
// enter the island's object list.
struct IslandPlan {
  const char* name;
  std::vector<const char*> objects;
};
// Order matters: each entry becomes the previous island of the one after it. Positions and links
// are worked out from this table, so a new entry needs no other change to the building code below.
const IslandPlan kIslands[] = {
    {"Beach", {"Hut", "Palms", "Jetty", "Boat"}},
    {"Harbour", {"Warehouse", "Crane", "Lighthouse", "Pier"}},
    {"Fort", {"Wall", "Tower", "Cannon", "Gate", "Flag"}},
};

// Built on the first call and then shared: every object's animator points at this one controller,
// so a change to it reaches all objects.
engine::AnimatorControllerRef ObjectStates() {
  static const engine::AnimatorControllerRef controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "IslandObject";
    c->Int("stateId");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Idle", 1);
    base.AddState("Build", 0.5f);
    base.AddState("Pop", 0.25f, false);
    const char* states[] = {"Idle", "Build", "Pop"};
    // The index in the array is the value of "stateId" that selects the state: 0 Idle, 1 Build, 2
    // Pop. Reordering the names would renumber the states.
    for (int to = 0; to < 3; ++to) {
      base.AddAnyStateTransition(states[to]).When(engine::ConditionMode::Equals, "stateId", static_cast<float>(to));
    }
    return c;
  }();
  return controller;
}

// Shared in the same way as the object states, but its parameter is called "State": 0 selects Day
// and 1 selects Dusk, from whichever state is playing.
engine::AnimatorControllerRef BackgroundStates() {
  static const engine::AnimatorControllerRef controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "IslandBackground";
    c->Int("State");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Day", 4);
    base.AddState("Dusk", 4);
    base.AddAnyStateTransition("Day").When(engine::ConditionMode::Equals, "State", 0);
    base.AddAnyStateTransition("Dusk").When(engine::ConditionMode::Equals, "State", 1);
    return c;
  }();
  return controller;
}

// Makes a 200 by 90 element. With `shown` false the node is left inactive, so it stays hidden
// until something activates it.
Node* UiElement(Node& parent, const std::string& name, engine::Vec2 position, bool shown = true) {
  Node* n = parent.scene()->CreateNode(name, &parent);
  auto& rect = engine::UiRect::Of(*n);
  rect.sizeDelta = {200, 90};
  rect.anchoredPosition = position;
  n->SetActive(shown);
  return n;
}

// The click is bound by method name on the target node, so the compiler doesn't check the string:
// renaming the method means changing it here too. `arg` travels with the binding, which lets two
// buttons share one method.
Node* Button(Node& parent, const std::string& name, engine::Vec2 position, Node& target, const std::string& method,
             engine::MethodArg arg = {}, bool shown = true) {
  Node* n = UiElement(parent, name, position, shown);
  n->AddComponent<engine::Image>();
  n->AddComponent<engine::Button>()->AddBinding(&target, method, std::move(arg));
  return n;
}

// Returns the island so that the caller can hand it on as `previous` for the next one; the first
// island gets null there.
Island* BuildIsland(Node& row, const IslandPlan& plan, float x, IslandBuildController& controller,
                    Island* previous) {
  Node* root = Child(row, plan.name, {x, 0, 0});
  auto* island = root->AddComponent<Island>();
  island->islandName = plan.name;
  // Repeats the x given to the root node above, so the two have to change together.
  island->positionValueX = x;
  island->buildController = &controller;
  island->previousIsland = previous;

  Node* ground = Child(*root, "Ground");
  ground->AddComponent<engine::MeshRenderer>()->SetMaterials(
      {engine::Material::Make(std::string(plan.name) + "Sand"), engine::Material::Make(std::string(plan.name) + "Rock")});
  ground->AddComponent<IslandObjectsToHide>();

  const float step = 8;
  // Centres the row on the island: four objects start at -8 * 3 / 2 = -12 and stand at -12, -4, 4
  // and 12; five start at -16.
  float ox = -step * static_cast<float>(plan.objects.size() - 1) / 2;
  for (const char* name : plan.objects) {
    Node* n = Child(*root, name, {ox, 0, 4});
    ox += step;
    auto* object = n->AddComponent<IslandObjectToReveal>();
    object->objectIsland = island;
    object->progressValue = kObjectStart;
    // The end value, despite its name the smaller of the two, because progress counts down from 2
    // to 1.
    object->maxValue = kObjectWhole;
    object->speed = kObjectSpeed;
    Node* model = Child(*n, "Model");
    auto* mesh = model->AddComponent<engine::MeshRenderer>();
    mesh->SetMaterial(engine::Material::Make(std::string(plan.name) + name));
    object->renderer = mesh;
    // Read back after SetMaterial, so the object holds the very material its mesh is drawn with;
    // taken any earlier it would miss the one just made.
    object->material = mesh->sharedMaterial();
    object->mainObject = model;
    // The coin target and the label point hang from the object's node, not from the model, so
    // hiding or moving the model leaves them in place.
    object->endTransform = Child(*n, "CoinTarget", {0, 2, 0});
    object->percentagePoint = Child(*n, "LabelPoint", {0, 4, 0});
    auto* animator = n->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = ObjectStates();
    object->animator = animator;
    island->islandObjects.emplace_back(object);
  }
  return island;
}

// The controller comes first because the islands keep a pointer to it and the buttons bind to its
// node; the rest of the scene is then wired into its fields.
void BuildIslandScene(engine::Scene& scene) {
  scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
  Node* controllerNode = scene.CreateNode("IslandBuildController");
  auto* controller = controllerNode->AddComponent<IslandBuildController>();
  controller->blackMaterial = engine::Material::Make("IslandLocked");
  controller->blackMaterial->SetColor("_Color", engine::Color::Black());

  // The view: the camera rides the target that slides from island to island.
  Node* target = scene.CreateNode("TargetMain");
  controller->targetMain = target;
  // From 18 up and 30 back, pitched down 30 degrees, the view line meets the ground about 18 / tan
  // 30 = 31 ahead, close to the middle of the island. As a child of the target it keeps this
  // offset while the target slides.
  Node* cam = Child(*target, "Main Camera", {0, 18, -30});
  cam->tag = "MainCamera";
  cam->transform.SetEulerAngles({30, 0, 0});
  cam->AddComponent<engine::Camera>();

  Node* background = scene.CreateNode("Background");
  auto* bg = background->AddComponent<engine::Animator>();
  bg->runtimeAnimatorController = BackgroundStates();
  controller->bgAnimator = bg;

  Node* row = scene.CreateNode("Islands");
  Island* previous = nullptr;
  float x = 0;
  for (const IslandPlan& plan : kIslands) {
    // `previous` goes in as the island before and comes out as the one just built, so the links
    // and the controller's list follow the same order.
    previous = BuildIsland(*row, plan, x, *controller, previous);
    controller->islandsList.emplace_back(previous);
    x += kIslandSpacing;
  }

  Node* label = scene.CreateNode("PercentageLabel");
  controller->percentageObject = label;
  controller->percentageTex = Text(*label, "Text", "0%");

  Node* sounds = scene.CreateNode("Sounds");
  controller->audioSource = LoopingSound(*sounds, "CoinDrain", 1.0f);
  auto* pop = sounds->AddComponent<engine::AudioSource>();
  // Keeps the pop silent when the scene opens; it waits to be played.
  pop->playOnEnable = false;
  pop->clip = engine::AudioClip::Make("ObjectPop", 0.3f);
  controller->popSoundEffect = pop;

  // The interface.
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::UiCanvas>();
  // Called for its effect alone: it gives the canvas node a rect, and the result isn't needed.
  engine::UiRect::Of(*canvas);
  controller->canvasRect = canvas;
  Node* goldBar = UiElement(*canvas, "GoldBar", {-600, 480});
  auto* fill = goldBar->AddComponent<engine::Image>();
  // A filled image shows a share of its full width, so the bar can follow the gold without being
  // resized.
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  controller->fillImage = fill;
  controller->goldText = Text(*canvas, "Gold", "0");

  Node* build = UiElement(*canvas, "BuildButton", {0, -420});
  build->AddComponent<engine::Image>();
  // A click binding reports one event, but building lasts as long as the button is held, so press
  // and release are bound separately.
  auto* hold = build->AddComponent<engine::PointerTrigger>();
  hold->onPointerDown.AddBinding(controllerNode, "OnBuildDown");
  hold->onPointerUp.AddBinding(controllerNode, "OnBuildUp");
  controller->btnBuild = build;
  // Sits on the same spot as the build button and starts hidden, so only one of the two should be
  // shown at a time.
  controller->btnFreeGold = Button(*canvas, "FreeGoldButton", {0, -420}, *controllerNode, "OnGetFreeGold", {}, false);
  // The argument is the step along the row: -1 here, 1 for the next button.
  controller->btnPrev = Button(*canvas, "PrevButton", {-800, 0}, *controllerNode, "OnIslandSelected", -1);
  controller->btnNext = Button(*canvas, "NextButton", {800, 0}, *controllerNode, "OnIslandSelected", 1);
  controller->btnHome = Button(*canvas, "HomeButton", {-850, 480}, *controllerNode, "OnExitBtn");
  controller->BuildComplete = UiElement(*canvas, "BuildComplete", {0, 300}, false);
  Text(*controller->BuildComplete, "Text", "Island complete!");
  controller->highlighterImage = UiElement(*canvas, "Highlighter", {0, -420}, false);
  controller->confettiObject = UiElement(*canvas, "Confetti", {0, 0}, false);
  controller->tutorialAnim = UiElement(*canvas, "TutorialHand", {0, -340});
  Node* tutorial = UiElement(*canvas, "OutOfGoldTutorial", {0, 0}, false);
  Text(*tutorial, "Text", "Out of gold! Win levels or watch a video for more.");
  controller->tutorial = tutorial;
  Node* noVideo = UiElement(*canvas, "NoVideoPopup", {0, 0}, false);
  Text(*noVideo, "Text", "No video available right now. Try again later.");
  // The popup switches itself: its Ok button calls "Hide" on the popup's own node, so closing it
  // doesn't go through the controller.
  noVideo->AddComponent<engine::ActiveSwitch>()->target = noVideo;
  Button(*noVideo, "Ok", {0, -120}, *noVideo, "Hide");
  controller->noVideoPopup = noVideo;

  // Placed at the gold bar's position, and idle until the effect is started.
  Node* coins = UiElement(*canvas, "Coins", {-600, 480});
  auto* effect = coins->AddComponent<engine::UiParticleEffect>();
  effect->playOnEnable = false;
  controller->particle3d = effect;
}

// Ties the scene name to its builder during static initialisation; nothing here calls the builder
// directly.
const SceneBuilder islandScene{"Island_Env", &BuildIslandScene};

}  // namespace
}  // namespace content
