// Damage, hit reaction, health bar, death as a ragdoll with its reports and impulses, and the boss's
// escapes to the next wave.
#include <gtest/gtest.h>

#include "AIShooterFixture.h"
#include "enemies/AIWaypointsContainer.h"
#include "engine/ui/Sprite.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRWave.h"

using namespace engine;
using AIState = ::AIState;

namespace {

// A wave enemy that notes the HUD's kill target when its wave calls it up as a reserve.
class ReserveProbe : public ZREnemyMain {
  ENGINE_COMPONENT(ReserveProbe)
 public:
  int killTargetWhenCalled = -1;
  void OnAlertEnemy() override {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) killTargetWhenCalled = hud->RegisteredEnemyToKill;
  }
};

class AIShooterDamage : public testing_support::AIShooterTest {
 protected:
  ZRWave* Wave(const char* name) {
    Node* n = Make(name);
    n->SetActive(false);
    auto* wave = n->AddComponent<ZRWave>();
    n->SetActive(true);
    return wave;
  }
  AIWaypointsContainer* Container(const char* name, std::initializer_list<Vec3> at) {
    auto* c = Make(name)->AddComponent<AIWaypointsContainer>();
    c->waypoints = Points(name, at);
    return c;
  }
  // An AI that has joined `wave`, as its spawn point leaves it.
  AI WaveAI(ZRWave* wave, Node* target, const std::function<void(AI&)>& setUp = {}) {
    AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
      a.ai->waveHandler = wave;
      if (setUp) setUp(a);
    });
    if (wave) wave->AddEnemy(a.ai);
    return a;
  }
};

}  // namespace

TEST_F(AIShooterDamage, DamageThatLeavesNoHealthKills) {
  Node* target = Player({0, 1.4f, 15});
  struct Case {
    float damage;
    bool dies;
  } cases[] = {{99.5f, false}, {100, true}, {250, true}};
  for (const auto& c : cases) {
    AI a = MakeAI({0, 0, 0}, target);
    Frames(1);
    a.ai->TakeDamage(c.damage, {}, false);
    EXPECT_EQ(a.ai->killed, c.dies) << c.damage;
    EXPECT_EQ(a.ai->currentState == AIState::Dead, c.dies);
    EXPECT_EQ(a.healthBg->activeSelf(), !c.dies);
    if (!c.dies) {
      EXPECT_FLOAT_EQ(a.healthFill->fillAmount(), (100 - c.damage) / 100);
    }
    a.root->SetActive(false);
  }
}

TEST_F(AIShooterDamage, AHitReactsForHalfASecondAndTheDeadIgnoreDamage) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target);
  Frames(1);
  a.ai->TakeDamage(10, {}, false);
  a.ai->TakeDamage(10, {}, false);
  EXPECT_TRUE(a.ai->reactingToHit());
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("Hit"), 1);  // one reaction at a time
  Seconds(0.45);
  EXPECT_TRUE(a.ai->reactingToHit());
  Seconds(0.1);
  EXPECT_FALSE(a.ai->reactingToHit());
  a.ai->TakeDamage(100, {}, false);
  ASSERT_TRUE(a.ai->killed);
  a.ai->TakeDamage(100, {}, false);
  EXPECT_FLOAT_EQ(a.ai->currentHealth, -20);
}

TEST_F(AIShooterDamage, DeathReportsToTheHudBeforeTheWaveAndGoesLimp) {
  MakeHud();
  HudMenuManager* hud = HudMenuManager::instance.Get();
  ZRWave* wave = Wave("Wave1");
  Node* target = Player({0, 1.4f, 15});
  Node* reserve = Make("Reserve");
  auto* probe = reserve->AddComponent<ReserveProbe>();
  probe->isReserveEnemy = true;
  AI a = WaveAI(wave, target);
  wave->AddEnemy(probe);
  Frames(1);
  hud->RegisteredEnemyToKill = 2;
  const int missions = MissionCounter("HUNT_ANIMALS");
  ZRAIWeapon* gun = a.weapons[0];

  a.ai->TakeDamage(100, {0, 1.4f, 0.2f}, false);
  EXPECT_EQ(probe->killTargetWhenCalled, 1);  // the wave ran after the HUD's report
  EXPECT_EQ(hud->RegisteredEnemyToKill, 1);
  ASSERT_EQ(wave->killList().size(), 1u);
  EXPECT_EQ(wave->killList()[0].Get(), probe);
  EXPECT_FALSE(a.animator->enabled());
  EXPECT_FALSE(a.agent->enabled());
  for (const auto& body : a.ai->ragdollBodies()) {
    EXPECT_FALSE(body->isKinematic());
  }
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("Death"), 1);
  EXPECT_EQ(MissionCounter("HUNT_ANIMALS"), missions + 1);
  // The gun drops: detached, heavier, its collider on, the weapon child switched off.
  EXPECT_EQ(gun->weaponRB->node().parent(), nullptr);
  EXPECT_EQ(gun->weaponRB->mass(), 10.0f);
  EXPECT_FALSE(gun->weaponRB->isKinematic());
  EXPECT_TRUE(gun->weaponCollider->enabled());
  EXPECT_FALSE(gun->node().activeSelf());

  Seconds(4.9);
  EXPECT_TRUE(a.root->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(a.root->activeSelf());  // switched off, not destroyed
  EXPECT_TRUE(a.ai);
}

TEST_F(AIShooterDamage, DummyAndEnvironmentAIsLeaveTheirWaveWithoutAKillReport) {
  MakeHud();
  HudMenuManager* hud = HudMenuManager::instance.Get();
  Node* target = Player({0, 1.4f, 15});
  for (int kind = 0; kind < 2; ++kind) {
    ZRWave* wave = Wave("Wave");
    AI a = WaveAI(wave, target, [&](AI& a) { (kind == 0 ? a.ai->isDummyAnimal : a.ai->isEnvAnimal) = true; });
    Frames(1);
    ASSERT_EQ(wave->sideList().size(), 1u);
    hud->RegisteredEnemyToKill = 3;
    a.ai->TakeDamage(500, {}, false);
    EXPECT_EQ(hud->RegisteredEnemyToKill, 3);
    EXPECT_EQ(wave->sideList().empty(), kind == 1);  // the wave keeps its dummies listed
  }
}

TEST_F(AIShooterDamage, AHeadShotKillThrowsTheHeadgearAndShowsTheBannerForFiveSeconds) {
  MakeHud([](HudMenuManager& hud) {
    Node* banner = engine::CreateNode("OrganBanner", &hud.node());
    banner->SetActive(false);
    hud.organAlertImage = banner->AddComponent<Image>();
    hud.headShotImage = Sprite::Make("HeadShot", 64, 64);
    hud.heartShotImage = Sprite::Make("HeartShot", 64, 64);
  });
  HudMenuManager* hud = HudMenuManager::instance.Get();
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target);
  Frames(1);
  a.ai->headShot = true;
  a.ai->heartShot = true;  // the first flag in head, heart, lung order picks the banner
  a.ai->TakeDamage(200, {0, 1.8f, 0.1f}, false);
  EXPECT_EQ(a.hat->node().parent(), nullptr);
  EXPECT_FALSE(a.hat->isKinematic());
  EXPECT_TRUE(a.hat->node().GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(hud->organAlertImage->spriteName(), "HeadShot");
  EXPECT_EQ(hud->headShotCount, 1);
  EXPECT_EQ(hud->heartShotCount, 0);
  EXPECT_FALSE(a.ai->headShot || a.ai->heartShot || a.ai->lungShot);
  Node& banner = hud->organAlertImage->node();
  EXPECT_TRUE(banner.activeSelf());
  Seconds(4.9);
  EXPECT_TRUE(banner.activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(a.root->activeSelf());
  EXPECT_FALSE(banner.activeSelf());  // hidden although its enemy was switched off at the same moment

  // Without the head flag the headgear stays on.
  AI b = MakeAI({3, 0, 0}, target);
  Frames(1);
  b.ai->TakeDamage(200, {}, false);
  EXPECT_EQ(b.hat->node().parent(), &b.head->node());
}

TEST_F(AIShooterDamage, TheDeathImpulseFollowsTheShotAndAnArrowKillGivesNone) {
  Node* target = Player({0, 1.4f, 15});
  struct Case {
    const char* name;
    bool arrow;
    bool explosive;
  } cases[] = {{"shot", false, false}, {"arrow", true, false}, {"explosion", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
      for (RigidBody* b : {a.hips, a.chest, a.head}) {
        b->SetMass(20);
        b->SetUseGravity(false);
      }
    });
    Frames(1);
    Time::SetFixedDeltaTime(1.0f / 60);  // one physics step per frame: the velocity right after the impulse
    a.ai->hitByArrow = c.arrow;
    if (c.explosive) {
      a.ai->TakeDamage(150, {0, 0, 1}, true);  // an explosion hands the direction toward the zone
      EXPECT_EQ(a.ai->hitRigidBody.Get(), a.chest);
      EXPECT_EQ(a.ai->deathImpulse(), 400.0f);  // doubled for an explosion
    } else {
      a.ai->hitRigidBody = a.chest;
      a.ai->hitDirection = {0, 0, 3};
      a.ai->TakeDamage(100, a.chest->position(), false);
    }
    Frames(1);
    Vec3 v = a.chest->velocity();
    if (c.arrow) {
      EXPECT_LT(v.Magnitude(), 1e-3f);
      EXPECT_LT(a.hips->velocity().Magnitude(), 1e-3f);
    } else if (c.explosive) {
      // An explosion carries no shot direction: 400 N·s straight up on the chest's 20 kg.
      EXPECT_NEAR(v.y, 20.0f, 0.05f);
      EXPECT_NEAR(v.z, 0.0f, 0.05f);
    } else {
      // Along the shot, lifted by half: (0, 0.5, 1) normalised, 200 N·s on 20 kg.
      EXPECT_NEAR(v.z, 10.0f / std::sqrt(1.25f), 0.05f);
      EXPECT_NEAR(v.y, 5.0f / std::sqrt(1.25f), 0.05f);
    }
    a.root->SetActive(false);
  }
}

TEST_F(AIShooterDamage, WithoutAHitBodyTheRagdollIsPushedAwayFromTheHitPointWithFalloff) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    for (RigidBody* b : {a.hips, a.chest, a.head, a.hat}) {
      b->SetMass(1);
      b->SetUseGravity(false);
    }
    a.hat->node().transform.SetLocalPosition({0, 1.5f, 0});  // 2.5 m from the hit point
  });
  Frames(1);
  Time::SetFixedDeltaTime(1.0f / 60);
  // 1 m in front of the hips: hips get half the force, the head (about 1.3 m away) less, nothing past 2 m.
  Vec3 point = a.hips->position() + Vec3{0, 0, -1};
  a.ai->TakeDamage(100, point, false);
  Frames(1);
  Vec3 hips = a.hips->velocity();
  EXPECT_NEAR(hips.z, 0.5f * 50 * 1, 0.5f);
  EXPECT_NEAR(hips.y, 0.5f * 50 * 0.5f, 0.5f);
  float r = Vec3::Distance(point, Vec3{0, 1.8f, 0});
  const Vec3 headPush = Vec3{0, 0.8f / r + 0.5f, 1 / r} * ((1 - 0.5f * r) * 50);
  EXPECT_NEAR(a.head->velocity().y, headPush.y, 0.5f);
  EXPECT_NEAR(a.head->velocity().z, headPush.z, 0.5f);
  EXPECT_LT(a.hat->velocity().Magnitude(), 1e-3f);
}

TEST_F(AIShooterDamage, ABossEscapesOncePerHitAtSixtyAndFortyPercentAndIgnoresDamageOnTheWay) {
  Floor();
  MakeHud();
  Node* target = Player({0, 1.4f, 18});
  ZRWave* second = Wave("Wave2");
  second->bossCoverPoints = Container("BossCover", {{-6, 0, 6}, {6, 0, 6}});
  second->isAlertOnWaveStart = false;
  ZRWave* first = Wave("Wave1");
  first->nextWave = &second->node();
  AI boss = WaveAI(first, target, [&](AI& a) {
    a.ai->enemyType = EnemyType::Boss;
    a.ai->escapePoints = Points("Escape", {{8, 0, 0}, {-8, 0, 0}});
    a.ai->coverPoints = Points("Cover", {{2, 0, 2}});
  });
  Seconds(2.1);
  boss.ai->OnAlertEnemy();
  ASSERT_EQ(first->killList().size(), 1u);

  boss.ai->TakeDamage(30, {}, false);  // 70: above the first threshold
  EXPECT_NE(boss.ai->currentState, AIState::Escaping);
  boss.ai->TakeDamage(40, {}, false);  // 30: past both, but only the first counts
  EXPECT_EQ(boss.ai->currentState, AIState::Escaping);
  EXPECT_EQ(boss.ai->escapesDone(), 1);
  EXPECT_TRUE(first->killList().empty());
  EXPECT_EQ(boss.ai->waveHandler.Get(), second);
  ASSERT_EQ(second->killList().size(), 1u);
  EXPECT_FALSE(boss.ai->alerted());
  EXPECT_TRUE(second->isAlertOnWaveStart);
  ASSERT_EQ(boss.ai->coverPoints.size(), 2u);
  EXPECT_EQ(boss.ai->coverPoints[0].Get(), second->bossCoverPoints->waypoints[0].Get());

  EXPECT_TRUE(boss.ai->IgnoresDamage());
  boss.ai->TakeDamage(50, {}, false);  // ignored on the way
  EXPECT_FLOAT_EQ(boss.ai->currentHealth, 30);
  Frames(2);
  EXPECT_TRUE(boss.animator->GetBool("isRunning"));
  ASSERT_TRUE(RunUntil([&] { return boss.ai->currentState == AIState::Idle; }, 6));
  EXPECT_LT(Flat(boss.root->transform.position(), {8, 0, 0}), 0.6f);

  boss.ai->TakeDamage(1, {}, false);  // 29: the second threshold (40) needs a hit after arriving
  EXPECT_EQ(boss.ai->currentState, AIState::Escaping);
  EXPECT_EQ(boss.ai->escapesDone(), 2);
  // The last wave has no next one: the boss runs off but stays one of its enemies.
  EXPECT_EQ(boss.ai->waveHandler.Get(), second);
  EXPECT_EQ(second->killList().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return boss.ai->currentState == AIState::Idle; }, 8));
  EXPECT_LT(Flat(boss.root->transform.position(), {-8, 0, 0}), 0.6f);
  boss.ai->TakeDamage(29, {}, false);
  EXPECT_TRUE(boss.ai->killed);
  EXPECT_TRUE(second->killList().empty()) << "its death clears the wave";
}

TEST_F(AIShooterDamage, ABossThatCannotRunEndsItsEscapeWhereItStandsAndCanStillBeKilled) {
  Floor();
  Node* target = Player({0, 1.4f, 18});
  enum class Hold { None, Static, KillCam, Arrow };
  struct Case {
    const char* name;
    int points;   // escape points it carries
    int escapes;  // escapes to make; the last one cannot run
    Hold hold;
  } cases[] = {
      {"no escape point", 0, 1, Hold::None},
      {"fewer points than thresholds", 1, 2, Hold::None},
      {"static", 2, 1, Hold::Static},
      {"held by the kill cam", 2, 1, Hold::KillCam},
      {"held by the arrows", 2, 1, Hold::Arrow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    AI boss = MakeAI({0, 0, 0}, target, [&](AI& a) {
      a.ai->enemyType = EnemyType::Boss;
      a.ai->isStaticEnemy = c.hold == Hold::Static;
      if (c.points > 0) a.ai->escapePoints = Points("Escape", {{6, 0, 0}, {-6, 0, 0}});
      a.ai->escapePoints.resize(static_cast<size_t>(c.points));
    });
    Seconds(2.1);
    if (c.hold == Hold::KillCam) boss.ai->WaitForGunShot();
    if (c.hold == Hold::Arrow) boss.ai->PauseOnArrow();
    boss.ai->TakeDamage(45, {}, false);
    if (c.escapes == 2) {
      ASSERT_TRUE(RunUntil([&] { return boss.ai->currentState == AIState::Idle; }, 6));
      Seconds(1);  // the agent walks out the last half metre
      boss.ai->TakeDamage(20, {}, false);
    }
    ASSERT_EQ(boss.ai->escapesDone(), c.escapes);
    const Vec3 at = boss.root->transform.position();
    Frames(10);
    EXPECT_NE(boss.ai->currentState, AIState::Escaping);
    EXPECT_LT(Flat(boss.root->transform.position(), at), 0.05f);
    EXPECT_EQ(log_.Count("Escape point is not assigned for the Boss!"), c.points < c.escapes ? 1 : 0);
    boss.ai->TakeDamage(100, {}, false);
    EXPECT_TRUE(boss.ai->killed);
    boss.root->SetActive(false);
  }
}

TEST_F(AIShooterDamage, AKillsMissionCountIsFlushedWithItsWavesKillCount) {
  MakeHud();
  ZRWave* wave = Wave("Wave1");
  AI a = WaveAI(wave, Player({0, 1.4f, 15}));
  wave->StartWave(0);  // the wave counts the kinds it holds
  Frames(1);
  const std::string killCount = MConstants::KillCount + std::string(EnemyKindName(a.ai->animalId));
  a.ai->TakeDamage(100, {0, 1.4f, 0.2f}, false);
  ASSERT_TRUE(a.ai->killed);
  engine::KeyValueStore::CloseInstance();  // the game quits with no flush after the kill
  ASSERT_EQ(engine::KeyValueStore::Instance().GetInt(killCount), 1) << "the wave flushed its kill count";
  EXPECT_EQ(MissionCounter("HUNT_ANIMALS"), 1) << "the mission count was raised before that flush";
}
