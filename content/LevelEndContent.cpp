// The level-end menu and its reward gauge, built into the gameplay scenes by their builders, and the
// last-bullet camera template.
#include "content/LevelEndContent.h"
#include "content/SceneParts.h"

#include <string>

#include "content/Content.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "menus/ContinueButton.h"
#include "menus/Needle.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/RewardGageSystem.h"
#include "menus/WatchVideoButton.h"
#include "menus/ZRGORewardManager.h"
#include "menus/ZrGoRewardHandler.h"
#include "player/LookAt.h"
#include "player/movebullet.h"

namespace {

using content::Panel;
using content::Text;

using engine::Node;
using engine::Scene;

// The gauge: five sectors over a half circle, the needle swinging across it every 1.5 s.
constexpr float kGaugeAngle = 180;
// Half of kGaugeAngle: 90 to either side of straight up spans the full 180. Change the two
// together, or the needle and the sectors no longer cover the same arc.
constexpr float kNeedleHalfSwing = 90;
constexpr float kNeedleSpeed = 60;
// Sector order along the gauge. BuildGauge takes the size of each sector from the number of
// entries, so adding a multiplier here narrows all of them equally.
constexpr int kSectorMultipliers[] = {2, 3, 5, 3, 2};
constexpr int32_t kGoldPerHeadShot = 10;
constexpr float kZoomOutClipSeconds = 2.5f;
// The item rewards of the win reward panel in the order they are earned: the locked guns and tops of
// the starting record, each after a few more wins than the one before.
struct ItemReward {
  ARMORY_TABS tab;
  int32_t id;
  int32_t wins;
};
// BuildWinRewardPanel copies the rows into the panel in this order. The tab and id of a row also
// form its picture's name, so two rows with the same pair would ask for the same picture.
constexpr ItemReward kItemRewards[] = {
    {ARMORY_TABS::WEAPON, 2, 3},    {ARMORY_TABS::CHARACTER, 1, 3}, {ARMORY_TABS::WEAPON, 3, 4},
    {ARMORY_TABS::CHARACTER, 2, 4}, {ARMORY_TABS::WEAPON, 4, 5},    {ARMORY_TABS::CHARACTER, 3, 5},
    {ARMORY_TABS::WEAPON, 5, 6},    {ARMORY_TABS::WEAPON, 6, 6},
};
constexpr float kRewardPictureWidth = 512;
constexpr float kRewardPictureHeight = 256;
constexpr float kBulletSoundSeconds = 0.6f;

// Makes a child node with a button and binds it to `target`, which is often another node than the
// button's parent. The method is given as a string, so the compiler can't check it: renaming a
// handler means changing its string here too.
engine::Button* ButtonTo(Scene& scene, Node& parent, std::string name, Node& target, std::string method) {
  auto* button = scene.CreateNode(std::move(name), &parent)->AddComponent<engine::Button>();
  button->AddBinding(&target, std::move(method));
  return button;
}

// An image that fills sideways, so its visible length can stand for a fraction. How far it is
// filled is not set here.
engine::Image* Bar(Scene& scene, Node& parent, std::string name) {
  auto* bar = scene.CreateNode(std::move(name), &parent)->AddComponent<engine::Image>();
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  return bar;
}

// Builds the meter, its needle, one label per sector and the two coin buttons. `counter` has to
// exist already, because the gauge keeps its address. The gauge component is created first, since
// the needle is handed to it and both buttons point back at it.
RewardGageSystem* BuildGauge(Scene& scene, Node& body, NumberAnimatorScript& counter) {
  Node* meter = Panel(body, "RewardMeter");
  auto* gauge = meter->AddComponent<RewardGageSystem>();
  gauge->totalAngle = kGaugeAngle;
  gauge->animatorScript = &counter;

  // The needle stands above its pivot: pointing right reads 0, straight up 90, left 180.
  Node* pivot = scene.CreateNode("NeedlePivot", meter);
  // A child of the pivot, one unit up, so turning the pivot carries the tip along an arc of radius
  // 1.
  Node* tip = scene.CreateNode("Needle", pivot);
  tip->transform.SetLocalPosition({0, 1, 0});
  auto* needle = tip->AddComponent<Needle>();
  needle->parent = pivot;
  needle->maxAngle = kNeedleHalfSwing;
  needle->rotationSpeed = kNeedleSpeed;
  gauge->needle = needle;

  Node* labels = scene.CreateNode("Multipliers", meter);
  // Sectors share 100 equally: five entries give 20 each. The cast keeps the division in floating
  // point, so a count that doesn't divide 100 still adds up to the whole.
  const float share = 100.0f / static_cast<float>(std::size(kSectorMultipliers));
  for (int multiplier : kSectorMultipliers) {
    // Data and label are added in the same pass, so sector i belongs to label i. Go by that order
    // and not by name: the labels are called x2, x3, x5, x3, x2, so two of the names occur twice.
    gauge->rewardTrianglesData.push_back({share, multiplier, engine::Color::White(), engine::Color::Black()});
    Text(*labels, "x" + std::to_string(multiplier))->text = "x" + std::to_string(multiplier);
  }
  gauge->multiplierTextsParent = labels;

  // Both buttons call their method on the meter node, where the gauge sits, and not on the button
  // itself. The component added to each button only gets the gauge and a coin label of its own.
  auto* noThanks = ButtonTo(scene, *meter, "NoThanksButton", *meter, "OnNoThanks");
  auto* plain = noThanks->node().AddComponent<ContinueButton>();
  plain->rewardGage = gauge;
  plain->coinAmountText = Text(noThanks->node(), "Coins");

  auto* video = ButtonTo(scene, *meter, "WatchVideoButton", *meter, "WatchVideoButtonClicked");
  auto* offer = video->node().AddComponent<WatchVideoButton>();
  offer->rewardGage = gauge;
  offer->coinAmountText = Text(video->node(), "Coins");

  // The gauge has its own pair of coin panels below the meter. The menu gets another pair with the
  // same names below its body, so a search by name has to start from the right parent.
  gauge->coin1xAnimation = Panel(*meter, "Coin1x");
  gauge->coin2xAnimation = Panel(*meter, "Coin2x");
  return gauge;
}

// The three bottle boards, shown in turn after every third won level: five bottles each, the scope
// sweeping over them and back (one bottle every kBottleStepSeconds), the middle bottle worth most.
constexpr int kBottles = 5;
// One row per board, one column per bottle. BottleSweep writes these values into its events, so a
// change here needs no other edit as long as the table keeps its size.
constexpr int kBottleMultiples[3][kBottles] = {{2, 3, 5, 3, 2}, {2, 4, 6, 4, 2}, {3, 4, 8, 4, 3}};
constexpr float kBottleStepSeconds = 0.35f;
constexpr float kBottleSpacing = 160;

// Makes the controller of one board: a single state whose events step through the bottles. Each
// board needs its own, because the multiples are stored in the events. `board` indexes
// kBottleMultiples and has to be 0 to 2.
engine::AnimatorControllerRef BottleSweep(int board) {
  // Out along the row and back: 0 1 2 3 4 3 2 1, each step reporting its bottle and its multiple.
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "BottleSweep" + std::to_string(board);
  // Each end bottle counts once per round, so 2 * 5 - 2 = 8 steps, and the state lasts 8 * 0.35 =
  // 2.8 s. With 10 steps the scope would stay on bottles 0 and 4 for two steps running.
  constexpr int kSteps = 2 * kBottles - 2;
  engine::AnimatorState& sweep = c->AddLayer("Base").AddState("Sweep", kBottleStepSeconds * kSteps, true);
  for (int step = 0; step < kSteps; ++step) {
    // Steps 0 to 4 are the bottle itself; after that it counts back: step 5 gives 8 - 5 = 3, step
    // 6 gives 2, step 7 gives 1.
    const int bottle = step < kBottles ? step : kSteps - step;
    // Event times are fractions of the state's length. The extra 0.05 puts each event just inside
    // its step and not on the border: step 0 lands at 0.00625 and step 7 at 0.88125, so none falls
    // on the loop point.
    const float at = (static_cast<float>(step) + 0.05f) / static_cast<float>(kSteps);
    // Both events carry the same time, so the bottle and its multiple change together. On board 1,
    // step 2 reports bottle 2 and multiple 6.
    sweep.Event(at, "AnimationIndex", bottle).Event(at, "RewardsIndex", kBottleMultiples[board][bottle]);
  }
  return c;
}

// Builds the boards in table order, so entry b of `menu.rewardBoard` plays row b of
// kBottleMultiples. The 3 here has to match the number of rows.
void BuildBottleBoards(Scene& scene, Node& body, GameOverMenuManager& menu) {
  for (int b = 0; b < 3; ++b) {
    Node* root = Panel(body, "BottleBoard" + std::to_string(b));
    // The sweep reports to the board on its own node.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = BottleSweep(b);
    auto* board = root->AddComponent<ZrGoRewardHandler>();
    board->parentObject = root;
    board->animator = animator;
    board->gameOverScript = &menu;
    board->rewardTex = Text(*root, "Reward");
    Node* row = scene.CreateNode("Bottles", root);
    for (int i = 0; i < kBottles; ++i) {
      Node* bottle = scene.CreateNode("Bottle" + std::to_string(i), row);
      // Centres the row on the board: x runs -320, -160, 0, 160, 320. The 2 is the index of the
      // middle bottle, so it has to follow any change of kBottles.
      bottle->transform.SetLocalPosition({(static_cast<float>(i) - 2) * kBottleSpacing, 0, 0});
      board->bottle.emplace_back(bottle);
      // Kept in step with `bottle`: entry i is the break effect of bottle i.
      board->particleEffects.emplace_back(Panel(*row, "Break" + std::to_string(i)));
    }
    board->scopeTransform = scene.CreateNode("Scope", root);
    ButtonTo(scene, *root, "WatchVideoButton", *root, "OnWatchVidoAd");
    board->NextBtn = &ButtonTo(scene, *root, "NoThanksButton", *root, "OnNoThanks")->node();
    menu.rewardBoard.emplace_back(board);
  }
}

}  // namespace

namespace content {

// The menu component sits on the root panel and nearly all buttons made here call methods on that
// root by name; only those of the gauge and the bottle boards call their own panels. The HUD
// receives the root node, the caller the component.
GameOverMenuManager* BuildLevelEndMenu(Scene& scene, Node& hudRoot, HudMenuManager& hud) {
  Node* root = Panel(hudRoot, "GameOverMenu");
  auto* menu = root->AddComponent<GameOverMenuManager>();
  // Looked up on the HUD root, so its audio source has to be added before this function runs.
  menu->BG = hudRoot.GetComponent<engine::AudioSource>();
  menu->HeadShotRewardMultiply = kGoldPerHeadShot;

  Node* body = Panel(*root, "Body");
  menu->GameOverMenu = body;
  Node* win = Panel(*body, "WinUI");
  menu->WinUI = win;
  ButtonTo(scene, *win, "NextButton", *root, "NextLevel");
  ButtonTo(scene, *win, "RetryButton", *root, "Retry");
  Node* fail = Panel(*body, "FailUI");
  menu->FailUI = fail;
  ButtonTo(scene, *fail, "ReviveButton", *root, "OnRevive");
  // The menu keeps the button's node and not the component, which lets it show or hide the whole
  // button.
  menu->skipButton = &ButtonTo(scene, *fail, "SkipButton", *root, "skipButtonClick")->node();
  ButtonTo(scene, *fail, "RetryButton", *root, "Retry");
  ButtonTo(scene, *fail, "ContinueButton", *root, "Continue");

  menu->goldReward = Text(*body, "GoldReward");
  menu->headShotReward = Text(*body, "HeadShotReward");
  menu->totalAmountText = Text(*body, "TotalAmount");
  menu->PlayerGoldText = Text(*body, "PlayerGold");
  menu->completesLevelsFillbar = Bar(scene, *body, "CompletedLevelsBar");
  menu->currentLevelFillbar = Bar(scene, *body, "CurrentLevelBar");
  menu->bossTargetImage = scene.CreateNode("BossTarget", body)->AddComponent<engine::Image>();

  // Made before the gauge, which takes it by reference. Menu and gauge then share this one counter
  // and so the same gold label.
  Node* counterNode = scene.CreateNode("GoldCounter", body);
  auto* counter = counterNode->AddComponent<NumberAnimatorScript>();
  counter->goldTextGui = Text(*counterNode, "Gold");
  menu->animatorScript = counter;
  menu->coin1xAnimation = Panel(*body, "Coin1x");
  menu->coin2xAnimation = Panel(*body, "Coin2x");
  menu->RewardParent = scene.CreateNode("RewardButtons", body);
  menu->rewardMeter = &BuildGauge(scene, *body, *counter)->node();
  BuildBottleBoards(scene, *body, *menu);

  // The three popups hang on the root beside Body, not inside it, so switching Body off does not
  // take them along.
  Node* skip = Panel(*root, "SkipUI");
  menu->SkipUI = skip;
  // The same method as the skip button of the fail panel, so a change to skipButtonClick affects
  // both buttons.
  ButtonTo(scene, *skip, "YesButton", *root, "skipButtonClick");
  ButtonTo(scene, *skip, "NoButton", *root, "skipLevelNoClick");
  Node* rate = Panel(*root, "RateUsUI");
  menu->RateUsUI = rate;
  ButtonTo(scene, *rate, "RateButton", *root, "RateUSURL");
  ButtonTo(scene, *rate, "LaterButton", *root, "closeRateUs");
  ButtonTo(scene, *rate, "NeverButton", *root, "NeverShoRateUS");
  Node* alert = Panel(*root, "AlertViewForAd");
  menu->AlertViewForAd = alert;
  ButtonTo(scene, *alert, "OkButton", *root, "ShowAd");

  hud.gameOverMenu = root;
  return menu;
}

ZRGORewardManager* BuildWinRewardPanel(Scene& scene, Node& hudRoot, HudMenuManager& hud) {
  Node* root = Panel(hudRoot, "RewardMenu");
  // The fill sound comes first, so it is live when the panel starts its fill on being shown.
  engine::AudioSource* sound = content::LoopingSound(*root, "FillBar", 1.0f);
  auto* panel = root->AddComponent<ZRGORewardManager>();
  panel->fillBarAudio = sound;
  for (const ItemReward& r : kItemRewards) {
    // Tab name and id together keep the names apart: weapon 2 and character 2 both have id 2.
    const std::string picture = "Reward_" + std::string(ArmoryTabName(r.tab)) + "_" + std::to_string(r.id);
    // The fields are filled by position, and the wins come last here, after the sprite, unlike in
    // ItemReward.
    panel->rewardDetails.push_back(
        {r.tab, r.id, engine::Sprite::Make(picture, kRewardPictureWidth, kRewardPictureHeight), r.wins});
  }
  // A picture and its filling copy for each kind of item.
  const auto pair = [&](const char* name, engine::Ref<engine::Image>& back, engine::Ref<engine::Image>& fill) {
    // `back` and `fill` are references to the panel's own fields, so each call sets two of them.
    // The filling image is a child of the back one and moves and hides with it.
    Node* n = Panel(*root, name);
    back = n->AddComponent<engine::Image>();
    auto* filling = scene.CreateNode("Fill", n)->AddComponent<engine::Image>();
    filling->type = engine::ImageType::Filled;
    filling->fillMethod = engine::FillMethod::Horizontal;
    fill = filling;
  };
  // Two pairs serve all eight rewards, one for guns and one for outfits.
  pair("GunPicture", panel->rewardImageBg, panel->rewardImageFG);
  pair("OutfitPicture", panel->rewardImageBgCh, panel->rewardImageFGCh);
  panel->percentText = Text(*root, "Percent");

  // The offer: the item for a rewarded video, or give it up.
  Node* offer = Panel(*root, "ClaimOffer");
  panel->claimObject = offer;
  Node* claim = &ButtonTo(scene, *offer, "ClaimVideoButton", *root, "OnClaim")->node();
  Panel(*claim, "VideoBadge", true);
  ButtonTo(scene, *offer, "LoseItButton", *root, "OnLoseIt");

  hud.rewardMenu = root;
  return panel;
}

// Only the root is passed in, so it must already belong to a scene. Everything is created below
// it, so that a copy of the template brings all its parts along.
void BuildLastBulletCamera(Node& root) {
  Scene& scene = *root.scene();
  auto* aim = root.AddComponent<LookAt>();
  Node* bulletNode = Panel(root, "Lastbullet");
  aim->Lastbullet = bulletNode;

  auto* sound = bulletNode->AddComponent<engine::AudioSource>();
  // Without this the whoosh would start whenever the bullet is switched on.
  sound->playOnEnable = false;
  sound->clip = engine::AudioClip::Make("BulletWhoosh", kBulletSoundSeconds);
  // Without gravity the bullet does not drop on its way.
  bulletNode->AddComponent<engine::RigidBody>()->SetUseGravity(false);
  auto* bullet = bulletNode->AddComponent<movebullet>();
  bullet->bulletHitSound = engine::AudioClip::Make("BulletHit", kBulletSoundSeconds);
  bullet->bulletMesh = scene.CreateNode("BulletMesh", bulletNode);

  Node* cam = scene.CreateNode("Cam1", bulletNode);
  // A child of the bullet, so it travels along: slightly right of it, a little above and 0.6
  // behind.
  cam->transform.SetLocalPosition({0.3f, 0.1f, -0.6f});
  cam->AddComponent<engine::Camera>();
  auto* clips = cam->AddComponent<engine::Animation>();
  // The clip has to be started by name. The name comes from movebullet, so both sides use the same
  // constant.
  clips->playAutomatically = false;
  clips->AddClip(engine::AnimationClip::Make(movebullet::kZoomOutClip, kZoomOutClipSeconds));
  bullet->Cam1 = cam;

  Node* blood = Panel(*bulletNode, "BloodParticles");
  blood->AddComponent<engine::ParticleSystem>();
  bullet->bloodParticles = blood;

  // Three lists with one index: entry i of bullets, sparks and guns belongs together. The sparks
  // hang on their bullet and disappear with it, while the gun hangs on the bullet node and can be
  // shown separately.
  for (int i = 0; i < kLastBulletVariants; ++i) {
    const std::string n = std::to_string(i);
    Node* look = Panel(*bulletNode, "Bullet_" + n);
    bullet->bullets.emplace_back(look);
    bullet->bulletSparks.emplace_back(Panel(*look, "Sparks_" + n, true));
    bullet->dummyGuns.emplace_back(Panel(*bulletNode, "DummyGun_" + n));
  }
}

// Ties the key to its builder when the program starts, so nothing needs to call it. data() can
// serve as a C string here because the key views a complete string literal.
const TemplateBuilder lastBulletCamera{kLastBulletTemplate.data(), &BuildLastBulletCamera};

}  // namespace content
