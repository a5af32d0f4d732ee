/*
 * Exercises the in-level button, health and level-line controller by calling its handlers directly
 * and reading back what they changed. The fixture wires a weapon list, bare widgets and two strike
 * rigs into the controller before any frame runs, so its startup finds each reference set. Tests
 * then adjust the saved record or the global level constants, advance simulated time, and click.
 * Outcomes are read from three shared places: the record's charge counters, the current weapon
 * index and the active flags of nodes. Values that the startup reads, such as level progress, must
 * be written before Begin(), while charge counters may be changed after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WaveFixture.h"
#include "core/ObjectPool.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "player/WeaponController.h"
#include "player/ZRDropArrow.h"
#include "player/ZRWeapon.h"

using engine::Label;
using engine::Node;
using engine::Vec3;
using testing_support::TargetDummy;

namespace {

// Weapons 0 (primary) .. 4: shotgun 1, machine gun 3, rocket 4; the player starts on weapon 2.
class PlayerSide : public testing_support::WaveTest {
 protected:
  // Runs ahead of each test body and only builds and connects objects. A test that needs the
  // started level still has to call Begin() itself.
  PlayerSide() {
    Node* list = Make("Weapons", body_);
    weapons_ = list->AddComponent<WeaponController>();
    // The position in WeaponList is the weapon's index, so the creation order here must agree with
    // the three index fields set below and with the numbers the tests expect.
    for (int i = 0; i < 5; ++i) weapons_->WeaponList.emplace_back(Make("Weapon" + std::to_string(i), list)->AddComponent<ZRWeapon>());
    weapons_->shotGunIndex = 1;
    weapons_->machineGunIndex = 3;
    weapons_->RpdIndex = 4;
    side_->weaponController = weapons_;
    Node& ui = side_->node();
    // Nodes made with shown set to false start hidden, so a test that later finds one active knows
    // that the controller turned it on. The rest start visible, which makes hiding them the
    // observable change.
    auto object = [&](const char* name, bool shown = true) {
      Node* n = Make(name, &ui);
      n->SetActive(shown);
      return engine::Ref<Node>(n);
    };
    auto label = [&](const char* name) { return engine::Ref<Label>(Make(name, &ui)->AddComponent<Label>()); };
    side_->adBtn = object("AdBtn");
    side_->adBtnRpg = object("AdBtnRpg");
    side_->adBtnArrow = object("AdBtnArrow");
    side_->adBtnAirStrike = object("AdBtnAirStrike");
    side_->machineGunBtn = object("MachineGunBtn");
    side_->RpgBtn = object("RpgBtn");
    side_->gunBtn = object("GunBtn");
    side_->shotGunBtn = object("ShotGunBtn");
    side_->extraBtnsToHide = object("ExtraButtons", false);
    side_->tapToZoom = object("TapToZoom", false);
    side_->swipeToAim = object("SwipeToAim", false);
    side_->releaseToShoot = object("ReleaseToShoot", false);
    side_->inputControls = object("InputControls");
    side_->gamePlayControls = object("GamePlayControls");
    side_->fadeAnimation = object("HitFlash", false);
    side_->machineGuncountDT = label("MachineGunCount");
    side_->rpgcountDT = label("RpgCount");
    side_->levelDetailTxt = label("LevelLine");
    side_->healthText = label("Health");
    side_->healthBar = Make("HealthFill", &ui)->AddComponent<engine::Image>();
    side_->indicatorCanvas = Make("Indicators", &ui)->AddComponent<engine::UiCanvas>();
    // Both rigs start inactive, because an active rig is how the tests recognise a strike that has
    // been launched.
    Node* strike = Make("AirStrikeRig");
    strike->SetActive(false);
    side_->airStrike = strike;
    Node* arrows = Make("ArrowStrike");
    arrows->SetActive(false);
    side_->arrowAttackManager = arrows->AddComponent<ZRDropArrow>();
  }

  // Returns the live record by reference, so a test's write is what the controller reads at its
  // next click.
  PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  /// Lets the first frame (and the level-start sequence at its end) run.
  void Begin() { Frames(2); }
  // Waits 1.1 seconds for the first video to become ready. The check is an EXPECT because a fatal
  // ASSERT cannot be used in a function that returns a value.
  AdsManager* AdsWithVideo() {
    AdsManager* ads = MakeAds();
    Seconds(1.1);
    EXPECT_TRUE(ads->isAdReady());
    return ads;
  }
  /// The level's first wave, walked to and held.
  ZRWave* InCover(int enemies = 1) {
    // The stop is 3 units ahead and the enemies stand at z = 20, one unit apart in x: two enemies
    // get x = 0 and x = 1. They are loaded before StartWave, so the wave begins with its full
    // list.
    Wave w = MakeWave("Wave1", 0, {0, 0, 3}, {});
    for (int i = 0; i < enemies; ++i) Load(*w.wave, ENEMY_AI::GANSTER1, {float(i), 0, 20});
    w.wave->StartWave(0);
    // Both conditions are needed: a player who has not set off is not walking either, so having a
    // current wave is what tells arrival from standing still. The wait gives up after 10.
    EXPECT_TRUE(RunUntil([&] { return walker_->currentWave && !walker_->isWalking(); }, 10));
    return w.wave;
  }

  WeaponController* weapons_ = nullptr;
};

}  // namespace

TEST_F(PlayerSide, PaidPowerUpsSpendOneChargePerLevelAndAVideoRefillsTwoAndEquips) {
  struct Case {
    const char* name;
    std::function<void()> click;
    // A pointer to member lets one loop body serve both counters. Record().*c.charges looks the
    // value up afresh at each use.
    int32_t PlayerDataSerializeable::*charges;
    int index;
    std::function<bool()> paid;
  };
  ZrPlayerUIController& side = *side_;
  // The index column repeats the fixture's machineGunIndex and RpdIndex, so the two have to be
  // changed together.
  const Case cases[] = {
      {"machine gun", [&] { side.OnMachineGunClick(); }, &PlayerDataSerializeable::machineGunCount, 3,
       [&] { return side.machineGunPaid(); }},
      {"rocket", [&] { side.OnRpgClick(); }, &PlayerDataSerializeable::rpgCount, 4, [&] { return side.rpgPaid(); }},
  };
  MakeFacade();
  AdsManager* ads = AdsWithVideo();
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the starting weapon back in hand, since the previous case ends holding its power-up and
    // the check after the click expects index 2.
    weapons_->SelectWeapon(2);
    // With no charge left, the click has to go through the video instead of equipping at once.
    Record().*c.charges = 0;
    c.click();
    EXPECT_EQ(weapons_->currentWeaponIndex, 2) << "nothing until the video ends";
    // Outlasts the video, so its reward and the repeated click are both done. The counter goes 0 +
    // 2 - 1 = 1.
    Seconds(5.2);
    EXPECT_EQ(Record().*c.charges, 1) << "two from the video, one spent by the click it re-ran";
    EXPECT_EQ(weapons_->currentWeaponIndex, c.index);
    EXPECT_TRUE(c.paid());

    // Puts the power-up away first. Otherwise the next click would be on the weapon in hand and
    // would prove nothing about free switching.
    side_->OnSniperGun();
    c.click();
    EXPECT_EQ(Record().*c.charges, 1) << "switching back in the same level is free";
    EXPECT_EQ(weapons_->currentWeaponIndex, c.index);
    c.click();
    EXPECT_EQ(Record().*c.charges, 1) << "a click on the current weapon does nothing";
    Seconds(1.1);  // the next video fills
    // Fatal on purpose: the next case starts with zero charges and cannot pass without a loaded
    // video.
    ASSERT_TRUE(ads->isAdReady());
  }
  EXPECT_FALSE(side_->adBtn->activeSelf()) << "no video badge once the gun is paid for";
}

TEST_F(PlayerSide, WithoutAVideoAPowerUpShowsThePopupAndChangesNothing) {
  Begin();
  // All three counters are zero and no ads manager is created, so a click has neither a charge nor
  // a video to use.
  Record().machineGunCount = 0;
  Record().airStrikeCount = 0;
  Record().arrowCount = 0;
  ZrPlayerUIController& side = *side_;
  const std::function<void()> clicks[] = {[&] { side.OnMachineGunClick(); }, [&] { side.OnAirStrike(); },
                                          [&] { side.AttackByArrow(); }};
  for (const auto& click : clicks) {
    // Hidden again before each click, so a popup left over from the previous handler cannot
    // satisfy the check.
    noVideo_->SetActive(false);
    click();
    EXPECT_TRUE(noVideo_->activeSelf());
  }
  EXPECT_EQ(weapons_->currentWeaponIndex, Record().CurrentSelectedPrimaryGun) << "still the gun it started on";
  EXPECT_EQ(Record().machineGunCount + Record().airStrikeCount + Record().arrowCount, 0);
  EXPECT_FALSE(side_->machineGunPaid());
}

TEST_F(PlayerSide, AFailedVideoGrantsNothing) {
  AdsWithVideo();
  Begin();
  // Changes the outcome of the next video only after one has loaded. If the kit refused the
  // setting, the video could pay out and the rest would test the wrong thing, hence the ASSERT.
  ASSERT_TRUE(kit().SetNextRewardedOutcome("skipped"));
  Record().rpgCount = 0;
  side_->OnRpgClick();
  // The same wait as in the rewarded case, so the unchanged counter is read after the video has
  // ended and not while it is still playing.
  Seconds(5.2);
  EXPECT_EQ(Record().rpgCount, 0);
  EXPECT_EQ(weapons_->currentWeaponIndex, Record().CurrentSelectedPrimaryGun) << "still the gun it started on";
}

TEST_F(PlayerSide, HealthIsClampedAndTheFirstDropToZeroEndsTheLevelOnce) {
  Begin();
  EXPECT_EQ(side_->healthText->text, "100");
  struct Step {
    float damage;
    const char* shown;
    float fill;
  };
  // The steps build on each other: 100 - 2 = 98, then 97.5, then 50 healed gives 147.5 limited to
  // 100, then 150 damage gives -50 limited to 0. The fill is the health divided by 100, and whole
  // values are shown without decimals.
  for (const Step s : {Step{2, "98", 0.98f}, Step{0.5f, "97.5", 0.975f}, Step{-50, "100", 1}, Step{150, "0", 0}}) {
    side_->TakeDamage(s.damage);
    EXPECT_EQ(side_->healthText->text, s.shown);
    EXPECT_FLOAT_EQ(side_->healthBar->fillAmount(), s.fill);
  }
  EXPECT_TRUE(side_->fadeAnimation->activeSelf());
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  // Damage after the end must leave the text at zero and not push it below.
  side_->TakeDamage(10);
  EXPECT_EQ(side_->healthText->text, "0");
  // The game-over menu is checked after a pause, whereas the game-over flag above is already set
  // when TakeDamage returns.
  Seconds(1.1);
  EXPECT_TRUE(hud_->gameOverMenu->activeSelf());
  EXPECT_FALSE(camera_->enabled()) << "the level end switches the gameplay camera off";

  side_->OnplayerRevive();
  EXPECT_EQ(side_->healthText->text, "100");
}

TEST_F(PlayerSide, EnemyFireOnThePlayerHurtsAndLeavesBloodOnThePlayer) {
  Node* pool = Make("Pool");
  // The pool stays inactive until both lists are filled, so that its startup sees the complete set
  // of templates.
  pool->SetActive(false);
  auto* objectPool = pool->AddComponent<ObjectPool>();
  for (const char* name : {"BulletHitWater", "BulletHitMetal", "PlayerBloodFX", "BulletHitGround"}) {
    Node* t = host().AssetScene().CreateNode(name);
    objectPool->objectTemplates.emplace_back(t);
    // The two lists run in parallel, one amount for each template. A single copy of each makes it
    // easy to use the pool up later in the test.
    objectPool->amountToBuffer.push_back(1);
  }
  pool->SetActive(true);
  Begin();

  struct Case {
    const char* tag;
    int layer;
    const char* effect;
    float health;
  };
  // Health carries over from row to row. The first row takes 100 - 2 = 98, and the later rows must
  // leave it at 98 although they pass the same damage, because their targets are not on the player
  // layer.
  const Case cases[] = {
      {"Flesh", ZrPlayerUIController::kPlayerLayer, "PlayerBloodFX", 98},
      {"Flesh", 15, "", 98},  // an enemy's flesh: its blood comes with the weapon's own hit
      {"Water", 0, "BulletHitWater", 98},
      {"Metal", 0, "BulletHitMetal", 98},
      {"Untagged", 0, "BulletHitGround", 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Node* target = Make(std::string("Target") + c.tag);
    target->tag = c.tag;
    target->layer = c.layer;
    engine::RayHit hit;
    hit.node = target;
    hit.point = {1, 2, 3};
    hit.normal = {0, 0, -1};
    side_->SpawnParticle(hit, 2);
    EXPECT_FLOAT_EQ(side_->currentHealth, c.health);
    if (*c.effect == 0) continue;
    ASSERT_EQ(target->childCount(), 1u) << "the effect moves with what it hit";
    Node* effect = target->child(0);
    // rfind with position 0 is a prefix test, so a copy may carry a suffix after its template's
    // name.
    EXPECT_EQ(effect->name.rfind(c.effect, 0), 0u) << effect->name;
    EXPECT_LT(Vec3::Distance(effect->transform.position(), {1, 2, 3}), 1e-4f);
    // The effect has to face along the surface normal, out of what was hit.
    EXPECT_LT(Vec3::Distance(effect->transform.forward(), {0, 0, -1}), 1e-4f);
  }
  // Every pooled copy is out: enemy fire shows nothing more, an arrow's hit makes a new copy.
  Node* ground = Make("Ground2");
  engine::RayHit more;
  more.node = ground;
  // The last table row took the only ground copy, so this hit finds the pool empty and must add no
  // child.
  side_->SpawnParticle(more, 0);
  EXPECT_EQ(ground->childCount(), 0u);
  engine::Contact contact;
  contact.node = ground;
  contact.point = {5, 0, 5};
  contact.normal = {0, 1, 0};
  // Counted after the ground node exists. The old count is then also the index of the next root,
  // which is how the new copy is found below.
  const size_t roots = scene().rootCount();
  side_->SpawnParticle(contact);
  EXPECT_EQ(scene().rootCount(), roots + 1) << "a new copy, at the root";
  EXPECT_LT(Vec3::Distance(scene().root(roots)->transform.position(), {5, 0, 5}), 1e-4f);
}

TEST_F(PlayerSide, TheLevelLineCountsOnPastTheLastCampaignLevel) {
  // Set before Begin(), because the startup composes the line. With all 60 levels unlocked, the
  // shown number is 60 + lastTempLvl, here 60 + 1 = 61.
  Record().LastUnlockedLevel_Mode1 = 60;
  Record().lastTempLvl = 1;
  MConstants::CurrentLevelNumber = 60;
  Begin();
  EXPECT_EQ(side_->levelDetailTxt->text, "Level 61");
  side_->OnNextWave();
  side_->OnNextWave();
  EXPECT_EQ(side_->levelDetailTxt->text, "Level 61") << "every wave of the level shows the same number";
  EXPECT_EQ(Record().lastTempLvl, 2);

  // A second controller plays the part of the next level. It starts from the counter the first one
  // left at 2, so it shows 60 + 2 = 62.
  Node* next = Make("NextLevelSide");
  auto* nextSide = next->AddComponent<ZrPlayerUIController>();
  nextSide->levelDetailTxt = Make("Line", next)->AddComponent<Label>();
  Frames(2);
  EXPECT_EQ(nextSide->levelDetailTxt->text, "Level 62");

  // With progress back inside the campaign the running counter no longer counts, and the line
  // shows the current level number as it is.
  Record().LastUnlockedLevel_Mode1 = 12;
  MConstants::CurrentLevelNumber = 7;
  nextSide->RefreshDetails();
  EXPECT_EQ(nextSide->levelDetailTxt->text, "Level 7");
}

TEST_F(PlayerSide, ExtraButtonsStayHiddenThroughZoomsInTheFirstCampaignLevel) {
  struct Case {
    int level;
    bool shownWhenZoomedOut;
  };
  // False means zoomed in and true zoomed out. The buttons are hidden while zoomed in at both
  // levels, and only level 2 brings them back on zooming out.
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.level);
    MConstants::CurrentLevelNumber = c.level;
    side_->ShowHideZoomControls(false);
    EXPECT_FALSE(side_->extraBtnsToHide->activeSelf());
    side_->ShowHideZoomControls(true);
    EXPECT_EQ(side_->extraBtnsToHide->activeSelf(), c.shownWhenZoomedOut);
  }
  MConstants::CurrentLevelNumber = 1;
  side_->ShowHideZoomControls(false);
  EXPECT_TRUE(side_->swipeToAim->activeSelf());
  EXPECT_FALSE(side_->tapToZoom->activeSelf());
  // The flag is raised before zooming out, the step that could otherwise bring the tap hint back.
  MConstants::IslastBullet = true;
  side_->ShowHideZoomControls(true);
  EXPECT_FALSE(side_->tapToZoom->activeSelf()) << "the last-bullet camera hides every hint";
}

TEST_F(PlayerSide, AnAirStrikeWithoutAStrikePointStartsFromTheCoverAndNeedsAWave) {
  Begin();
  // Two charges are available, so the refusal below can only come from the absent wave.
  Record().airStrikeCount = 2;
  side_->OnAirStrike();
  EXPECT_FALSE(side_->airStrike->activeSelf()) << "no wave has begun yet";
  EXPECT_EQ(Record().airStrikeCount, 2);

  ZRWave* wave = InCover();
  ZRCover& cover = *wave->zrCover;
  // Turns the aim point by 45 degrees to make its rotation recognisable: the rig takes its
  // position from the player point but its direction from the aim point.
  cover.aimPosPoint->transform.SetRotation(engine::Quat::Euler(0, 45, 0));
  side_->OnAirStrike();
  Node& rig = *side_->airStrike;
  EXPECT_TRUE(rig.activeSelf());
  EXPECT_EQ(Record().airStrikeCount, 1);
  EXPECT_TRUE(MConstants::isAIrStrike);
  EXPECT_FALSE(camera_->enabled());
  EXPECT_FALSE(side_->inputControls->activeSelf());
  EXPECT_LT(Vec3::Distance(rig.transform.position(), cover.playerPoint->transform.position()), 1e-4f);
  EXPECT_LT(engine::Quat::Angle(rig.transform.rotation(), engine::Quat::Euler(0, 45, 0)), 0.01f);
  side_->OnAirStrike();
  EXPECT_EQ(Record().airStrikeCount, 1) << "a second strike while the rig is out is refused";

  // Undoes what the launch switched, namely the rig, the camera and the input controls, but leaves
  // the strike flag raised.
  side_->ResetAfterAirStrike();
  EXPECT_FALSE(rig.activeSelf());
  EXPECT_TRUE(camera_->enabled());
  EXPECT_TRUE(side_->inputControls->activeSelf());
  EXPECT_TRUE(MConstants::isAIrStrike) << "cleared by the next wave's start";
}

TEST_F(PlayerSide, AnArrowStrikeNeedsAnEnemyAndIsNotThrownTwice) {
  Begin();
  Record().arrowCount = 3;
  side_->AttackByArrow();
  EXPECT_EQ(Record().arrowCount, 3) << "no wave has begun yet";
  // Two enemies, so that the strike has to choose one of them as its target.
  ZRWave* wave = InCover(2);
  side_->AttackByArrow();
  ZRDropArrow& arrows = *side_->arrowAttackManager;
  EXPECT_EQ(Record().arrowCount, 2);
  EXPECT_TRUE(arrows.node().activeSelf());
  EXPECT_EQ(arrows.pointA.Get(), &camera_->node());
  // Fatal because the next line dereferences the target. Its pause counter of 1 shows that the
  // chosen enemy was told of the strike once.
  ASSERT_TRUE(arrows.pointB);
  EXPECT_EQ(arrows.pointB->GetComponent<TargetDummy>()->arrowPauses, 1);
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("MissionCountTHROW_ARROWS"), 1);

  // Set by hand to hold a strike in progress. It is cleared again below, so the last refusal is
  // due to the empty wave and not to this flag.
  arrows.IsAttackInProcess = true;
  side_->AttackByArrow();
  EXPECT_EQ(Record().arrowCount, 2);
  arrows.IsAttackInProcess = false;
  // Loops over a copy of the kill list, since kills take enemies off the original and would
  // disturb the iteration.
  for (const auto& e : std::vector(wave->killList())) e->GetComponent<TargetDummy>()->Kill();
  side_->AttackByArrow();
  EXPECT_EQ(Record().arrowCount, 2) << "an empty wave is refused";
}

TEST_F(PlayerSide, TheGunButtonLeadsBackToTheBoughtGunFromEveryOtherWeapon) {
  Begin();
  const int32_t primary = Record().CurrentSelectedPrimaryGun;
  ASSERT_EQ(weapons_->currentWeaponIndex, primary) << "the level starts with the armory's gun";
  // The fixture creates the gun button visible, so this refresh has to hide it for the next check
  // to hold.
  side_->RefreshData();
  EXPECT_FALSE(side_->gunBtn->activeSelf()) << "already in hand";
  side_->OnShotGun();
  EXPECT_TRUE(side_->gunBtn->activeSelf()) << "the shotgun must not strand the player away from his gun";
  side_->OnSniperGun();
  EXPECT_EQ(weapons_->currentWeaponIndex, primary);
  EXPECT_FALSE(side_->gunBtn->activeSelf());
}
