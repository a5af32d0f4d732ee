/*
 * Checks how a ZRDamage zone sets itself up from the enemy it belongs to: its multiplier, its link
 * to the controller and its node's tag. The zone tests set the fields, run one frame and read the
 * result back. The last test needs no host and checks the text given for enemy kinds.
 */
#include <gtest/gtest.h>

#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Target : public ZREnemyMain {
  ENGINE_COMPONENT(Target)
 public:
  float taken = 0;
  void TakeDamage(float damage, Vec3, bool) override { taken += damage; }
};

class HitZones : public testing_support::EngineTest {};

}  // namespace

TEST_F(HitZones, HeadAndHeartDoubleDamageExceptOnBosses) {
  using BP = ZRDamage::BodyParts;
  struct Case {
    BP part;
    EnemyType type;
    float multiplier;
  } cases[] = {
      {BP::Body, EnemyType::Normal, 1}, {BP::Head, EnemyType::Normal, 2}, {BP::Heart, EnemyType::Normal, 2},
      {BP::Lung, EnemyType::Normal, 1}, {BP::Head, EnemyType::Boss, 1},   {BP::Heart, EnemyType::Boss, 1},
  };
  for (const auto& c : cases) {
    Node* enemy = Make("enemy");
    enemy->AddComponent<Target>()->enemyType = c.type;
    // The zone sits two levels below the enemy, so a look at the direct parent alone would not
    // find the controller.
    Node* bone = Make("bone", Make("spine", enemy));
    auto* zone = bone->AddComponent<ZRDamage>();
    zone->bodyPart = c.part;
    // Part and type must be set before this frame, which works out the multiplier: Head gives 2 on
    // Normal, 1 on Boss.
    Frames(1);
    EXPECT_EQ(zone->damageMultiplier, c.multiplier) << static_cast<int>(c.part) << "/" << static_cast<int>(c.type);
    EXPECT_EQ(zone->aIController.Get(), enemy->GetComponent<Target>());
    EXPECT_EQ(bone->tag, "Flesh");
  }
}

TEST_F(HitZones, AnOrphanZoneKeepsOneAndAStaticZoneKeepsItsTag) {
  Node* loose = Make("loose");
  auto* orphan = loose->AddComponent<ZRDamage>();
  orphan->bodyPart = ZRDamage::BodyParts::Head;
  Node* board = Make("board");
  board->AddComponent<Target>();
  board->tag = "Metal";
  auto* fixed = board->AddComponent<ZRDamage>();
  fixed->isStaticEnemy = true;
  Frames(1);
  EXPECT_EQ(orphan->damageMultiplier, 1.0f);
  EXPECT_FALSE(orphan->aIController);
  EXPECT_EQ(board->tag, "Metal");
}

TEST(EnemyKinds, NamesKeyTheCountersNotNumbers) {
  EXPECT_EQ(EnemyKindName(ENEMY_AI::GANSTER3), "GANSTER3");
  // Name and number differ here: GANSTER3 has the value 4.
  EXPECT_EQ(static_cast<int>(ENEMY_AI::GANSTER3), 4);
  EXPECT_EQ(EnemyKindName(ENEMY_AI::BOSS_GANGSTER6), "BOSS_GANGSTER6");
  EXPECT_EQ(EnemyKindName(static_cast<ENEMY_AI>(15)), "");
}
