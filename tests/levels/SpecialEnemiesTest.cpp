// The special enemies, the random spawner and the scene wave sequencer in small scenes of their own.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "enemies/BoatCtrl.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/HeleCopCtrl.h"
#include "enemies/MachineGunCtrl.h"
#include "enemies/SocideBoomber.h"
#include "engine/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "levels/SpawnerCtrl.h"
#include "levels/WaveDataController.h"
#include "player/first_person/FirstPersonPlayer.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

// The player and HUD pointers refer to nodes owned by the scene. player_ holds the result of the
// latest Player call, so a loop that builds a fresh player per case reads the current one.
class SpecialEnemies : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    hud_ = MakeHud();
    Frames(1);
  }
  // The tag, layer, pose and capsule are all in place before FirstPersonPlayer is added, so the
  // component finds a complete body from its first moment.
  Node* Player(Vec3 at, Quat facing = Quat::Identity()) {
    Node* p = Make("Player");
    p->tag = "Player";
    p->layer = 11;
    p->transform.SetPositionAndRotation(at, facing);
    auto* capsule = p->AddComponent<CapsuleMover>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    player_ = p->AddComponent<FirstPersonPlayer>();
    return p;
  }
  Node* Wall(Vec3 at, Vec3 size) {
    Node* w = Make("Wall");
    w->transform.SetPosition(at);
    w->AddComponent<BoxCollider>()->SetSize(size);
    return w;
  }
  bool EndScreensShown() { return hud_->gameOverMenu->activeSelf(); }

  HudMenuManager* hud_ = nullptr;
  FirstPersonPlayer* player_ = nullptr;
};

TEST_F(SpecialEnemies, TheConeSeesOnTheGroundPlaneAndTheRayNeedsAClearLine) {
  struct Case {
    const char* what;
    Vec3 player;
    bool wall;
    bool seen;
    bool trigger = false;  // a trigger sphere round the player, as the rig's pickup trigger
  };
  // The detector gets a 45 degree cone and a radius of 20. The first player is about 31 degrees
  // below level but dead ahead once height is ignored, and 11.7 m away, so he is seen. The third
  // is about 79 degrees to the side, and the fourth is 25 m off.
  const Case cases[] = {
      {"ahead and well below a level gaze", {0, -6, 10}, false, true},
      {"behind a wall inside the cone", {0, 0, 10}, true, false},
      {"outside the cone", {10, 0, 2}, false, false},
      {"beyond the radius", {0, 0, 25}, false, false},
      {"ahead, the ray meeting the trigger round him first", {0, -1, 10}, false, true, true},
  };
  for (const Case& c : cases) {
    Node* gunner = Make("Gunner");
    Node* target = Player(c.player);
    if (c.trigger) {
      // The sphere's centre ends up at y -0.1 and its front about 1.2 m before the player's axis,
      // well outside his 0.4 m capsule. The ray therefore meets the trigger first and must still
      // count the player as seen.
      Node* sphere = Make("PickupTrigger", target);
      sphere->transform.SetLocalPosition({0, 0.9f, 0});
      auto* collider = sphere->AddComponent<SphereCollider>();
      collider->SetTrigger(true);
      collider->SetRadius(1.2f);
    }
    // The wall spans x -2 to 2 and y -3 to 3 halfway along the line to a player at z 10, so it
    // cuts the straight view completely.
    Node* wall = c.wall ? Wall({0, 0, 5}, {4, 6, 0.5f}) : nullptr;
    Frames(1);
    EXPECT_EQ(FOVDetection::inFOV(*gunner, *target, 45, 20), c.seen) << c.what;
    // Everything a case built must go before the next one. The wall of the second case, for
    // instance, would also cut the view in the last case, which expects a clear line.
    Destroy(gunner);
    Destroy(target);
    if (wall) Destroy(wall);
    Frames(1);
  }
}

TEST_F(SpecialEnemies, AHelicopterSmokesFromAsManyPointsAsItHasAndReportsItsKillThreeSecondsAfterTheBlast) {
  Player({0, 0, 0});
  Node* heli = Make("Helicopter");
  heli->transform.SetPosition({0, 10, 40});
  auto* ctrl = heli->AddComponent<DestroableHelicopterCtRL>();
  ctrl->Health = 100;
  // A scene that gives a single smoke object: later hits smoke nowhere rather than past the list.
  Node* smoke = Make("Smoke", heli);
  smoke->SetActive(false);
  ctrl->Smoke = {smoke};
  hud_->RegisteredEnemyToKill = 5;
  Frames(1);
  // Three hits of 20 leave 40 of the 100 health, so the helicopter is still flying while the hit
  // count has passed the single smoke object by two.
  for (int i = 0; i < 3; ++i) ctrl->HelicoperGotShotted({1, 10, 40}, 20);
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_EQ(ctrl->FireNumber, 3);
  // A hit of 50 exceeds the remaining 40 and kills. The same hit repeated afterwards must change
  // neither the hit count nor the kill report.
  ctrl->HelicoperGotShotted({0, 10, 40}, 50);
  ASSERT_TRUE(ctrl->isDead);
  ctrl->HelicoperGotShotted({0, 10, 40}, 50);
  EXPECT_EQ(ctrl->FireNumber, 4) << "a dead helicopter takes no more hits";
  // The two waits bracket the delay: nothing is reported at 2.9 s, and by 3.1 s the target has
  // dropped from 5 to 4. A drop of exactly one also shows that the hit on the dead helicopter
  // added no second report.
  Seconds(2.9);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 5);
  Seconds(0.2);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 4);
}

TEST_F(SpecialEnemies, APostDiesOnceAndLaterHitsDoNothing) {
  Player({0, 0, 0});
  Node* post = Make("Post");
  auto* sink = post->AddComponent<MachineGunCtrl>();
  Node* gunnerNode = Make("Gunner", post);
  auto* gunner = gunnerNode->AddComponent<FOVDetection>();
  // The post takes the damage but the gunner carries the dead flag, so the two have to be linked
  // before the first hit.
  sink->FOVDetection = gunner;
  sink->health = 50;
  hud_->RegisteredEnemyToKill = 3;
  Frames(1);
  // Health goes from 50 to 20, then below zero with the second hit, which marks the gunner dead.
  // The third hit finds the post already beaten, so the kill target falls once, from 3 to 2.
  sink->ApplyDamage(30);
  EXPECT_FALSE(gunner->isDead);
  sink->ApplyDamage(30);
  EXPECT_TRUE(gunner->isDead);
  sink->ApplyDamage(30);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 2);
}

TEST_F(SpecialEnemies, ABomberBlowsUpBelowThreeMetresOnly) {
  MConstants::CurrentGameMode = Mode::MODE3_Savanna;
  // The limit itself is excluded: at exactly 3 m the bomber holds, at 2.99 m it explodes and takes
  // the player's hit points to zero or below.
  for (const auto& [distance, blows] : {std::pair{3.0f, false}, std::pair{2.99f, true}}) {
    Node* target = Player({0, 0, 0});
    Node* b = Make("Bomber");
    // Above the player: the distance is straight, in three dimensions.
    b->transform.SetPosition({0, distance, 0});
    auto* bomber = b->AddComponent<SocideBoomber>();
    // Following is switched on by hand, so the test depends on the distance check and not on
    // whatever would normally set the bomber moving.
    bomber->StartFolowing = true;
    Frames(2);
    EXPECT_EQ(bomber->blownUp(), blows) << distance;
    EXPECT_EQ(player_->hitPoints <= 0, blows) << distance;
    Destroy(b);
    Destroy(target);
    Frames(1);
  }
}

TEST_F(SpecialEnemies, ABomberPlacedWithShootCountFiveNeedsAHundredDamageAndCountsOneKill) {
  // The player stands 50 m away, far outside the 3 m blast distance, so damage is what ends this
  // bomber.
  Player({0, 0, 50});
  auto* bomber = Make("Bomber")->AddComponent<SocideBoomber>();
  // The count is set before the first frame, so it is in place when the bomber starts.
  bomber->ShootCount = 5;
  hud_->RegisteredEnemyToKill = 2;
  Frames(1);
  // 99 points leave it alive and one more reaches the hundred. The extra 50 hits a dead bomber and
  // must not lower the kill target a second time.
  bomber->DamageApplie(99);
  EXPECT_FALSE(bomber->IsDie);
  bomber->DamageApplie(1);
  EXPECT_TRUE(bomber->IsDie);
  bomber->DamageApplie(50);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
}

// Ends that used to raise the end flag alone, which left the level with nothing to press.
TEST_F(SpecialEnemies, ABlastWithoutAPlayerAndAnEscapedBoatEndTheLevelThroughItsEndScreens) {
  {
    Node* b = Make("Bomber");
    auto* bomber = b->AddComponent<SocideBoomber>();
    // The target has no FirstPersonPlayer, so the blast hurts nobody and cannot end the level
    // through a player's death. Neither node is moved, so they share a position and the distance
    // is below 3 m at once.
    bomber->Player = Make("NotAPlayer");
    bomber->StartFolowing = true;
    Frames(2);
    ASSERT_TRUE(bomber->blownUp());
    Seconds(4.1);
    EXPECT_TRUE(MConstants::isGameOver);
    Seconds(1.1);
    EXPECT_TRUE(EndScreensShown());
  }
  // Both results of the first half are cleared, so the boat has to raise the flag and open the
  // menu by itself.
  hud_->gameOverMenu->SetActive(false);
  MConstants::isGameOver = false;
  Node* trigger = Make("Escape");
  auto* box = trigger->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({4, 4, 4});
  trigger->AddComponent<BoatEscape>();
  Node* boat = Make("Boat");
  boat->tag = "Boat";
  boat->transform.SetPosition({0, 0, 20});
  // A kinematic body is not pulled down by gravity, so the boat stays where the test puts it and
  // still takes part in trigger contacts.
  boat->AddComponent<RigidBody>()->SetKinematic(true);
  boat->AddComponent<BoxCollider>();
  // The boat first spends two frames 20 m out. The trigger reaches 2 m from its centre, so the
  // later move to the origin is a real entry and not an overlap that existed from the start.
  Frames(2);
  boat->transform.SetPosition({0, 0, 0});
  Seconds(0.2);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  Seconds(1.1);
  EXPECT_TRUE(EndScreensShown());
}

TEST_F(SpecialEnemies, TheTroopHelicopterDropsWhatItHasOnTime) {
  for (size_t troopers : {size_t{1}, size_t{3}}) {
    Node* heli = Make("Heli");
    // The node stays inactive until the delays, rope and troopers are set, so the component starts
    // with its full configuration.
    heli->SetActive(false);
    auto* drop = heli->AddComponent<HeleCopCtrl>();
    drop->DelaybetweenSpawning = 2;
    drop->StartDeley = 5;
    drop->Rope = Make("Rope", heli);
    drop->Rope->SetActive(false);
    for (size_t i = 0; i < troopers; ++i) {
      Node* t = Make("Trooper", heli);
      t->SetActive(false);
      drop->HeleChara.emplace_back(t);
    }
    heli->SetActive(true);
    Frames(1);
    // Together with the frame before it this is just under 2 s, when the rope must still be
    // hidden; 0.1 s later it must be out. The first trooper is down by about 4.1 s and the whole
    // list by about 14.2 s, whether it holds one or three.
    Seconds(1.95);
    EXPECT_FALSE(drop->Rope->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(drop->Rope->activeSelf());
    Seconds(2.0);
    EXPECT_TRUE(drop->HeleChara[0]->activeSelf()) << troopers;
    Seconds(10.1);
    for (const auto& t : drop->HeleChara) EXPECT_TRUE(t->activeSelf()) << troopers;
    Destroy(heli);
    Frames(1);
  }
}

class RandomSpawner : public SpecialEnemies {
 protected:
  // Each pair gives a wave's total and its flying enemies. The spawner is activated after its
  // waves and template are attached, and the ground's top face lies at y 0.
  WaveDataController* Spawner(std::initializer_list<std::pair<int, int>> waves) {
    Node* ground = Make("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    Node* n = Make("Spawner");
    n->SetActive(false);
    auto* spawner = n->AddComponent<WaveDataController>();
    // The template lives in the asset scene and is inactive, so it is a source for copies and not
    // an enemy in the level.
    Node* flyer = host().AssetScene().CreateNode("Flyer");
    flyer->SetActive(false);
    spawner->FlyingEnemyTemplate = {flyer};
    for (auto [total, flying] : waves) {
      auto* w = Make("Wave", n)->AddComponent<WaveData>();
      w->TotalEnemy = total;
      w->TotalFlyingenemy = flying;
      w->MinGunnerHealth = 200;
      w->MaxGunnerHealth = 300;
      w->MinSucideShootCount = 40;
      w->MaxSucideShootCount = 60;
      spawner->Waves.emplace_back(w);
    }
    n->SetActive(true);
    return spawner;
  }
};

TEST_F(RandomSpawner, ASingleWaveComesBackWholeAndTougherAfterItsLastKill) {
  Player({0, 0, 0});
  WaveDataController* spawner = Spawner({{3, 2}});
  Seconds(2.5);
  EXPECT_EQ(spawner->spawned(), 2);
  // Two kills bring the total from 3 to 1. The third empties the only wave, which then returns
  // with its total back at 3.
  spawner->wavecount();
  spawner->wavecount();
  EXPECT_EQ(spawner->Waves[0]->TotalEnemy, 1);
  spawner->wavecount();
  Seconds(2.5);
  EXPECT_EQ(spawner->spawned(), 4) << "the repeat spawns the wave's enemies again";
  EXPECT_EQ(spawner->Waves[0]->TotalEnemy, 3);
  // Both health limits rise by five percent, 200 to 210 and 300 to 315. The spawn counter runs on
  // across the repeat, from 2 to 4.
  EXPECT_FLOAT_EQ(spawner->Waves[0]->MinGunnerHealth, 210);
  EXPECT_FLOAT_EQ(spawner->Waves[0]->MaxGunnerHealth, 315);
  EXPECT_EQ(spawner->Waves[0]->MinSucideShootCount, 40) << "under 100 nothing grows";
}

TEST_F(RandomSpawner, ReachingTheLastWaveDoesNotYetMakeItTougher) {
  Player({0, 0, 0});
  WaveDataController* spawner = Spawner({{1, 1}, {1, 1}});
  Seconds(1.5);
  // One kill empties the first wave and moves on to index 1, the last. Its values must still be
  // those it was given, because the increase belongs to repeating a wave.
  spawner->wavecount();
  EXPECT_EQ(spawner->WaveId, 1);
  EXPECT_FLOAT_EQ(spawner->Waves[1]->MinGunnerHealth, 200);
  EXPECT_EQ(spawner->Waves[1]->TotalFlyingenemy, 1);
}

TEST_F(RandomSpawner, EnemiesComeInFrontOfThePlayerWhicheverWayHeFaces) {
  const Quat facing = Quat::Euler(0, -90, 0);  // toward -x
  Player({0, 0, 0}, facing);
  WaveDataController* spawner = Spawner({{20, 0}});
  const Vec3 forward = facing * Vec3::Forward();
  // Positions are random, so one good draw could be luck; twenty draws are checked. A positive dot
  // product with the facing direction means the point lies in front, here on the -x side.
  for (int i = 0; i < 20; ++i) {
    spawner->RandomSpawner();
    const Vec3 at = spawner->enemySpawningPostion;
    EXPECT_GT(Vec3::Dot(at, forward), 0.0f) << at.x << " " << at.z;
  }
}

class WaveSequencer : public SpecialEnemies {
 protected:
  // Every group shares the same kill target. The groups start hidden, and the sequencer wakes once
  // its list is complete.
  SpawnerCtrl* Sequencer(int groups, int kills) {
    hud_->textWave = Make("WaveText", &hud_->node())->AddComponent<Label>();
    Node* n = Make("Sequencer");
    n->SetActive(false);
    auto* seq = n->AddComponent<SpawnerCtrl>();
    seq->EnemiesInWave = kills;
    for (int i = 0; i < groups; ++i) {
      Node* g = Make("Group_" + std::to_string(i));
      g->SetActive(false);
      seq->Waves.emplace_back(g);
    }
    n->SetActive(true);
    return seq;
  }
  // A released group stays active after it is beaten, so this number tells how many have been
  // released so far.
  int GroupsOut(const SpawnerCtrl& seq) {
    int out = 0;
    for (const auto& g : seq.Waves) out += g->activeSelf() ? 1 : 0;
    return out;
  }
};

TEST_F(WaveSequencer, TwoKillsInOneFrameBeyondTheTargetStillEndTheGroup) {
  SpawnerCtrl* seq = Sequencer(3, 4);
  Seconds(2.1);
  ASSERT_EQ(GroupsOut(*seq), 1);
  EXPECT_EQ(hud_->textWave->text, "Enemy Wave is Coming");
  Seconds(2);
  // The count jumps from 0 to 5 and skips the target of 4, so a test for equality would miss it.
  // The surplus kill is dropped: the count restarts at 0, not at 1.
  seq->Count = 5;
  Frames(1);
  EXPECT_EQ(seq->Count, 0);
  Seconds(1.9);
  EXPECT_EQ(GroupsOut(*seq), 1);
  Seconds(0.2);
  EXPECT_EQ(GroupsOut(*seq), 2) << "announced and released 2 s after the group's last kill";
}

TEST_F(WaveSequencer, TheReplacedAnnouncementStartsNoSecondRun) {
  SpawnerCtrl* seq = Sequencer(3, 2);
  // The component joins the sequencer's node after the sequencer is already active, so its text
  // has to replace a sequence that may be under way.
  auto* text = seq->node().AddComponent<OnwavetextShow>();
  text->WaveOnAlerText = "Here they come";
  Seconds(3.5);
  EXPECT_EQ(seq->EnemyText, "Here they come");
  // Each group beaten as soon as it is out; a second run would still be waiting on the first group.
  for (int group = 0; group < 3; ++group) {
    ASSERT_TRUE(RunUntil([&] { return seq->Waves[static_cast<size_t>(group)]->activeSelf(); }, 10));
    Seconds(2.1);
    seq->Count = 2;
    Frames(1);
  }
  ASSERT_FALSE(seq->running());
  // Kills after the last group announce nothing more.
  Seconds(3);
  // With the sequence finished, nobody consumes the count: it stays at 2, where a running sequence
  // would have set it back to 0.
  seq->Count = 2;
  Seconds(2.5);
  EXPECT_EQ(hud_->textWave->text, "");
  EXPECT_EQ(seq->Count, 2);
}

}  // namespace
