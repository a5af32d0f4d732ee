// The survival mode on the real "Survival" scene.
#include <gtest/gtest.h>

#include "SurvivalFixture.h"
#include "content/SpecialEnemyTemplates.h"
#include "core/PlayerDataSerializeable.h"
#include "enemies/CivilianController.h"
#include "enemies/HeleCopCtrl.h"
#include "enemies/HostageCtrl.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levels/SurvivalLevel.h"
#include "player/first_person/FirstPersonWeapon.h"

using namespace engine;

namespace {

using testing_support::SurvivalTest;

// Each pass kills the whole stage, then waits through ArriveAtNextStage, which needs the walk to
// begin before it looks for its end. Without that order the check could pass at once while the
// player still stands at the old point.
TEST_F(SurvivalTest, TheRingRunsItsFiveStagesInTurnAndBackToTheFirstRefillingTheGunAtEachPoint) {
  QuietScene();
  ASSERT_EQ(Ring().currentSurvivalLevel, 0);
  ASSERT_EQ(static_cast<int>(Alive().size()), 3);
  EXPECT_EQ(Hud().RegisteredEnemyToKill, 3);
  std::vector<int> stages;
  for (int pass = 0; pass < 5; ++pass) {
    FirstPersonWeapon* gun = FirstPersonWeapon::instance.Get();
    ASSERT_NE(gun, nullptr);
    // Both values are set away from 20, so a gun left untouched during the walk fails the checks.
    // Because maxAmmo has to drop from 90 to 20, the refill must set it and not add to it.
    gun->ammo = 3;
    gun->maxAmmo = 90;
    KillAnimals();
    Frames(1);
    ASSERT_TRUE(ArriveAtNextStage()) << "pass " << pass;
    stages.push_back(Ring().currentSurvivalLevel);
    EXPECT_EQ(FirstPersonWeapon::instance->ammo, 20) << "pass " << pass;
    EXPECT_EQ(FirstPersonWeapon::instance->maxAmmo, 20) << "pass " << pass;
    const SurvivalLevel* stage = Ring().survivalLevels[static_cast<size_t>(Ring().currentSurvivalLevel)].Get();
    EXPECT_EQ(Hud().RegisteredEnemyToKill, stage->RegisterEnemyToKill);
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 0}));
  // The passes clear stages 0 to 4 in that order, so the sum is 17. The animals of the first stage
  // that come out after the fifth walk are still alive and count for nothing.
  EXPECT_EQ(Hud().killCount, 3 + 3 + 3 + 4 + 4);
  EXPECT_FALSE(MConstants::isGameOver);
}

}  // namespace

namespace {

using testing_support::SurvivalTest;

// Reads the record back from the save file, so a test sees what was really written and not the
// live data. A failed read or parse marks the test as failed but still returns a default record,
// because gtest's ASSERT macros cannot be used in a function that returns a value.
PlayerDataSerializeable SavedRecord() {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes).has_value());
  Result<PlayerDataSerializeable> record = PlayerDataSerializeable::Deserialize(bytes);
  EXPECT_TRUE(record.Ok());
  return record.Ok() ? record.Value() : PlayerDataSerializeable{};
}

// The kills are reported to the HUD without harming an animal, so the first stage's three are
// still alive when the walk starts and there is something for it to clear.
TEST_F(SurvivalTest, KillsLandingTogetherPastTheTargetMoveTheRingOnceAndTheWalkClearsOnlyTheStageLeft) {
  QuietScene();
  std::vector<Ref<Node>> first;
  // Held as Ref and not as plain pointers, because the nodes are destroyed during the walk and a
  // Ref then tests false where a pointer would dangle.
  for (AnimalController* a : Alive()) first.emplace_back(&a->node());
  // Three kills reach stage 1's target; two more reports land in the same frame.
  for (int i = 0; i < 5; ++i) Hud().EnemyKilled();
  // No frame has run since the reports, so the ring has to move inside EnemyKilled itself. The
  // fourth and fifth reports raise killCount to 5 but must not advance the ring again.
  EXPECT_EQ(Ring().currentSurvivalLevel, 1);
  EXPECT_EQ(Ring().stagesAdvanced(), 1);
  EXPECT_EQ(Hud().killCount, 5);
  ASSERT_TRUE(ArriveAtNextStage());
  EXPECT_EQ(Ring().currentSurvivalLevel, 1);
  for (const auto& animal : first) EXPECT_FALSE(animal) << "the first stage's animals are gone";
  EXPECT_EQ(static_cast<int>(Alive().size()), 3) << "the new stage keeps its animals";
  // The two surplus reports are not carried over: the new stage still asks for 3 kills, not 3 - 2
  // = 1.
  EXPECT_EQ(Hud().RegisteredEnemyToKill, 3);
}

// Two animals fall by direct damage and the last through the gun's own hit handling, the path
// where a last-kill effect or a win could wrongly set in.
TEST_F(SurvivalTest, TheStageLastAnimalShotThroughTheScopeStartsTheNextStageWithoutAWin) {
  QuietScene();
  KillAnimals(2);
  Seconds(2);
  ASSERT_EQ(Hud().RegisteredEnemyToKill, 1);
  AnimalController* last = Alive().front();
  FirstPersonWeapon* gun = FirstPersonWeapon::instance.Get();
  ASSERT_NE(gun, nullptr);
  RayHit hit;
  // The hit is filled in by hand, so the test depends neither on aim nor on where the animal has
  // walked.
  hit.collider = last->node().Find("Body")->GetComponent<Collider>();
  hit.point = hit.collider->node().transform.position();
  // The loop stops at the kill, so no shot lands on a dead animal, and the limit of 20 keeps it
  // from hanging if the hits do no harm.
  for (int i = 0; i < 20 && !last->killed; ++i) gun->HitObject(hit, Vec3::Forward());
  EXPECT_FALSE(MConstants::IslastBullet);
  ASSERT_TRUE(RunUntil([&] { return Ring().currentSurvivalLevel == 1; }, 5));
  // A win or a game over set with a delay would show up within these seconds.
  Seconds(3);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
}

// Gold is compared with the amount held before the kills, so the test does not depend on the
// starting sum: three kills at 20 each must add 60, both in the live data and in the file.
TEST_F(SurvivalTest, TheRunEndsWhenThePlayerFallsAndPaysTwentyGoldAKillWithTheBestKillSaved) {
  QuietScene();
  const int32_t goldBefore = PlayerDataController::Instance->playerData.PlayerGold;
  KillAnimals();
  // The kills may reach the HUD some frames after the damage, so the player is hurt once all three
  // are counted. Otherwise the payout could miss some.
  ASSERT_TRUE(RunUntil([&] { return Hud().killCount == 3; }, 5));
  Player().ApplyDamage(1000);
  ASSERT_TRUE(RunUntil([&] { return Hud().gameOverMenu && Hud().gameOverMenu->activeInHierarchy(); }, 10));
  Frames(2);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, goldBefore + 3 * 20);
  const PlayerDataSerializeable saved = SavedRecord();
  EXPECT_EQ(saved.BestKill, 3);
  EXPECT_EQ(saved.PlayerGold, goldBefore + 60);
  EXPECT_EQ(Hud().TotalKill->text, "3");
  EXPECT_EQ(Hud().BestKill->text, "3");
}

// Three animal kills come first, so the end of the run has 3 * 20 = 60 gold to pay and a second
// payment would show as 120.
TEST_F(SurvivalTest, ABomberThatReachesThePlayerBlowsHimUpAndEndsTheRunOnce) {
  QuietScene();
  KillAnimals();
  ASSERT_TRUE(RunUntil([&] { return Hud().killCount == 3; }, 5));
  const int32_t goldBefore = PlayerDataController::Instance->playerData.PlayerGold;
  const Node* templ = Assets::Template(content::kSuicideBomberTemplate);
  ASSERT_NE(templ, nullptr);
  const Vec3 at = Player().transform().position();
  std::vector<SocideBoomber*> bombers;
  // The bombers start 9 and about 12.6 units away (the root of 4² + 12²), so the first should
  // arrive well before the second.
  for (Vec3 offset : {Vec3(0, 0, 9), Vec3(4, 0, 12)}) {
    Node* copy = Instantiate(*templ, at + offset, Quat::Identity());
    copy->SetActive(true);
    bombers.push_back(copy->GetComponent<SocideBoomber>());
  }
  ASSERT_TRUE(RunUntil([&] { return bombers[0]->blownUp(); }, 20));
  EXPECT_LE(Player().hitPoints, 0);
  EXPECT_EQ(Hud().killCount, 3) << "a blast is no kill";
  ASSERT_TRUE(RunUntil([&] { return Hud().gameOverMenu->activeInHierarchy(); }, 10));
  // The second blast comes after the run has ended, which is the case that could pay or end it
  // twice.
  Seconds(8);  // the second bomber arrives as well
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, goldBefore + 60) << "paid once";
}

// A single shot must kill the villager. The health is read after that shot and compared exactly
// after the next, so even a tiny further loss fails.
TEST_F(SurvivalTest, AShotVillagerDiesOnceAndEndsTheRun) {
  QuietScene();
  Node* villager = FindNode("Villager_1");
  ASSERT_NE(villager, nullptr);
  auto* civilian = villager->GetComponent<CivilianController>();
  RayHit hit;
  hit.collider = villager->Find("Body")->GetComponent<Collider>();
  hit.point = hit.collider->node().transform.position();
  FirstPersonWeapon* gun = FirstPersonWeapon::instance.Get();
  gun->HitObject(hit, Vec3::Forward());
  ASSERT_TRUE(civilian->killed);
  const float health = civilian->currentHealth;
  gun->HitObject(hit, Vec3::Forward());
  EXPECT_EQ(civilian->currentHealth, health) << "the dead take no more hits";
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  ASSERT_TRUE(RunUntil([&] { return Hud().gameOverMenu->activeInHierarchy(); }, 3));
  // The wait for the menu comes on top of these 2.5 s, so the 2 s limit has surely passed.
  Seconds(2.5);
  EXPECT_FALSE(villager->activeSelf()) << "the body goes 2 s after the death";
}

// Killing the animals is what sends the player walking to the next stage, and the way there leads
// through the portal. By the last check, 3.5 s after the release, the hostage must be switched
// off.
TEST_F(SurvivalTest, TheHostageRunsFreeOnceThePlayerWalksThroughThePortal) {
  QuietScene();
  auto* hostage = FindNode("Hostage")->GetComponent<HostageCtrl>();
  ASSERT_NE(hostage, nullptr);
  const Vec3 start = hostage->transform().position();
  Ref<Node> gate = FindNode("PortalGate");
  ASSERT_TRUE(gate);
  KillAnimals();
  ASSERT_TRUE(RunUntil([&] { return hostage->released(); }, 30));
  EXPECT_FALSE(gate->activeSelf());
  Seconds(2.5);
  EXPECT_GT(Vec3::Distance(hostage->transform().position(), start), 3.0f) << "it runs toward its destination";
  Seconds(1);
  EXPECT_FALSE(hostage->node().activeSelf());
}

TEST_F(SurvivalTest, TheTroopHelicopterLowersItsRopeAndDropsItsTroopersOneByOne) {
  QuietScene();
  auto* drop = FindNode("TroopHelicopter")->GetComponent<HeleCopCtrl>();
  ASSERT_EQ(drop->HeleChara.size(), 3u);
  // The fixture has let 1.2 s pass since the scene loaded, so this puts t0 at about the load, and
  // the first wait below comes to 3.9 - 1.2 = 2.7 s.
  const double t0 = Time::time() - 1.2;  // the helicopter started with the scene
  auto shown = [&](int i) { return drop->HeleChara[static_cast<size_t>(i)]->activeSelf(); };
  Seconds(3.9 - (Time::time() - t0));
  EXPECT_TRUE(drop->Rope->activeSelf());
  EXPECT_FALSE(shown(0));
  // The checks fall at about 3.9, 4.2, 9.2 and 14.2 s, so the first trooper must appear between
  // the first two and one more in each later gap.
  Seconds(0.3);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
  Seconds(5);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));
  Seconds(5);
  EXPECT_TRUE(shown(2));
  // A trooper on the rope is shot down: one kill, a ragdoll in its place.
  Node* trooper = drop->HeleChara[0].Get();
  RayHit hit;
  hit.collider = trooper->GetComponent<Collider>();
  hit.point = trooper->transform.position();
  const int kills = Hud().killCount;
  // Five hits may be more than he needs; the count must still rise by exactly one.
  for (int i = 0; i < 5; ++i) FirstPersonWeapon::instance->HitObject(hit, Vec3::Forward());
  EXPECT_FALSE(trooper->activeSelf());
  EXPECT_EQ(Hud().killCount, kills + 1);
  EXPECT_NE(FindNode(std::string(content::kTrooperRagdollTemplate) + " (copy)"), nullptr);
}

}  // namespace
