// The gunners of the hunting levels in the real scenes: a machine-gun post fires at the player while
// he stands in its cone and holds its fire once it is turned away; shot down through the scope it
// counts one kill, and left last its killing shot flies the last bullet to the win. Every gunner of a
// level sees the player at his spawn point and counts in the level's kill target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HuntingFixture.h"
#include "content/HuntingPlan.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/MachineGunCtrl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"

using namespace engine;
using content::HuntSet;

namespace {

using Mode = MConstants::GAME_MODES;

class HuntingGunners : public testing_support::HuntingTest {
 protected:
  // Savanna level 8: three grazing animals and a machine-gun post on the right flank.
  void BeginPostLevel() {
    BeginLevel("Island", Mode::MODE3_Savanna, 8);
    if (HasFatalFailure()) return;
    std::vector<MachineGunCtrl*> posts = FindAllOfType<MachineGunCtrl>();
    ASSERT_EQ(posts.size(), 1u);
    post_ = posts.front();
    gunner_ = post_->FOVDetection.Get();
    ASSERT_NE(gunner_, nullptr);
  }
  void KillAnimals() {
    for (AnimalController* a : Animals()) a->TakeDamage(a->health);
    Seconds(AnimalController::kKillReportDelay + 0.1);
  }
  HudMenuManager& Hud() { return *HudMenuManager::instance.Get(); }

  MachineGunCtrl* post_ = nullptr;
  FOVDetection* gunner_ = nullptr;
};

TEST_F(HuntingGunners, APostFiresAtThePlayerInItsConeHoldsOffTurnedAwayAndItsKillCounts) {
  BeginPostLevel();
  if (HasFatalFailure()) return;
  const int animals = static_cast<int>(Animals().size());
  EXPECT_EQ(Hud().RegisteredEnemyToKill, animals + 1) << "the post counts in the kill target";
  FirstPersonPlayer& player = *FirstPersonPlayer::instance.Get();

  // In its cone the player is hit now and then, each hit the post's damage.
  ASSERT_TRUE(RunUntil([&] { return gunner_->hits() >= 3; }, 10));
  EXPECT_TRUE(gunner_->isInFov);
  EXPECT_NEAR(player.hitPoints, 100 - static_cast<float>(gunner_->hits()) * gunner_->PlayerDamage, 1e-3f);

  // Turned away, the post no longer sees him and holds its fire.
  Node& body = gunner_->node();
  body.transform.LookAt(body.transform.position() * 2 - player.transform().position());
  Frames(2);
  EXPECT_FALSE(gunner_->isInFov);
  const int hits = gunner_->hits();
  const float health = player.hitPoints;
  Seconds(2);
  EXPECT_EQ(gunner_->hits(), hits);
  EXPECT_EQ(player.hitPoints, health);

  // Two shots of the first rifle through the scope: the gunner falls and the kill counts, the level
  // goes on for its animals.
  for (int shot = 0; shot < 3 && !gunner_->isDead; ++shot) {
    if (shot > 0) Ready();
    ASSERT_TRUE(ScopedShotAt(post_->node())) << shot;
  }
  ASSERT_TRUE(gunner_->isDead);
  EXPECT_EQ(Hud().RegisteredEnemyToKill, animals);
  EXPECT_FALSE(MConstants::IslastBullet);
  EXPECT_FALSE(MConstants::isGameOver);
  ASSERT_FALSE(gunner_->rigRigidbodies.empty());
  EXPECT_FALSE(gunner_->rigRigidbodies.front()->isKinematic()) << "the gunner's body falls";
}

TEST_F(HuntingGunners, APostLeftLastKeepsTheLevelGoingUntilItsKillingShotFliesTheLastBulletToTheWin) {
  BeginPostLevel();
  if (HasFatalFailure()) return;
  KillAnimals();
  EXPECT_EQ(Hud().RegisteredEnemyToKill, 1);
  EXPECT_FALSE(MConstants::isGameOver) << "the animals alone do not win";

  // The first shot only wounds the post; the one that would kill it flies the last bullet instead.
  ASSERT_TRUE(ScopedShotAt(post_->node()));
  const float left = post_->health;
  ASSERT_GT(left, 0);
  ASSERT_FALSE(MConstants::IslastBullet);
  Ready();
  ASSERT_TRUE(ScopedShotAt(post_->node()));
  ASSERT_TRUE(MConstants::IslastBullet);
  EXPECT_EQ(MConstants::LastBulletTarget.Get(), gunner_->node().child(0)) << "the camera flies to the gunner";
  EXPECT_EQ(gunner_->PlayerDamage, 0) << "the post no longer hurts";
  EXPECT_EQ(post_->health, left);
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 120));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(gunner_->isDead);
  EXPECT_EQ(Hud().RegisteredEnemyToKill, 1) << "the last bullet counts no kill";
}

// What each kind of gunner does in the levels that have it: it sees the player where the level puts
// him, and its kill (a helicopter's when its wreck has fallen) counts one in the kill target.
TEST_F(HuntingGunners, EveryGunnerOfALevelSeesThePlayerAtTheSpawnAndItsKillCounts) {
  struct Case {
    const char* scene;
    Mode mode;
    HuntSet set;
    int level;
  };
  const Case cases[] = {
      {"Island", Mode::MODE3_Savanna, HuntSet::Savanna, 20},  // a post, a drone and a post on a tower
      {"DeadLandNight", Mode::MODE2_Yelling, HuntSet::Desert, 16},  // a post and a helicopter
      {"HuntingEnv_Green", Mode::MODE1, HuntSet::Green, 12},  // a post by the villagers
      {"HuntingEnv_Green", Mode::EXPERT_MODE, HuntSet::Expert, 13},  // a post by five heavy animals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
    Load(c.scene, c.mode, c.level);
    const content::HuntLevelPlan plan = content::PlanHuntLevel(c.set, c.level);
    std::vector<FOVDetection*> sights = FindAllOfType<FOVDetection>();
    std::vector<DestroableHelicopterCtRL*> helicopters = FindAllOfType<DestroableHelicopterCtRL>();
    ASSERT_EQ(sights.size() + helicopters.size(), plan.gunners.size());
    const int animals = static_cast<int>(Animals().size());
    EXPECT_EQ(Hud().RegisteredEnemyToKill, animals + static_cast<int>(plan.gunners.size()));

    std::vector<bool> seen(plan.gunners.size(), false);
    auto allSeen = [&] {
      for (size_t i = 0; i < sights.size(); ++i) seen[i] = seen[i] || sights[i]->isInFov;
      for (size_t i = 0; i < helicopters.size(); ++i) seen[sights.size() + i] = seen[sights.size() + i] || helicopters[i]->isInFov;
      return std::find(seen.begin(), seen.end(), false) == seen.end();
    };
    ASSERT_TRUE(RunUntil(allSeen, 30)) << "a helicopter sees him within half of its circle";

    int target = Hud().RegisteredEnemyToKill;
    for (FOVDetection* sight : sights) {
      auto* sink = sight->GetComponentInParent<MachineGunCtrl>(true);
      ASSERT_NE(sink, nullptr);
      sink->ApplyDamage(sink->health);
      EXPECT_TRUE(sight->isDead);
      EXPECT_EQ(Hud().RegisteredEnemyToKill, --target);
    }
    for (DestroableHelicopterCtRL* heli : helicopters) {
      heli->HelicoperGotShotted(heli->transform().position(), heli->Health);
      ASSERT_TRUE(heli->isDead);
      EXPECT_EQ(Hud().RegisteredEnemyToKill, target);
      Seconds(DestroableHelicopterCtRL::kReportDelay + 0.1);
      EXPECT_EQ(Hud().RegisteredEnemyToKill, --target);
    }
    EXPECT_FALSE(MConstants::isGameOver) << "the animals are still to be hunted";
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
  }
}

}  // namespace
