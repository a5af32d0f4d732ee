/*
 * KitDamage is hit until nothing is left, and the test checks that death comes at exactly zero and
 * leaves one item, where the enemy stood.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/kits/KitEnemy.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class KitEnemies : public EngineTest {};

TEST_F(KitEnemies, TheHitThatTakesTheLastPointKillsAndDropsTheItemOnce) {
  Node* item = Make("HealthItem");
  // The template is switched off, so the active check below shows that the drop itself switches
  // its copy on.
  item->SetActive(false);
  Node* n = Make("Enemy");
  n->transform.SetPosition({3, 0, 7});
  auto* damage = n->AddComponent<KitDamage>();
  damage->dropItem = item;
  damage->ApplyDamage(60);
  EXPECT_FALSE(damage->dead());
  EXPECT_EQ(damage->dropped(), nullptr);
  damage->ApplyDamage(40);  // exactly 0 left
  ASSERT_TRUE(damage->dead());
  Node* dropped = damage->dropped();
  ASSERT_NE(dropped, nullptr);
  EXPECT_NE(dropped, item) << "a copy drops; the template stays";
  EXPECT_TRUE(dropped->activeInHierarchy());
  EXPECT_EQ(dropped->transform.position(), (Vec3{3, 0, 7}));
  damage->ApplyDamage(50);
  EXPECT_EQ(damage->dropped(), dropped) << "a dead enemy drops nothing more";
  EXPECT_FLOAT_EQ(damage->hitPoints, 0);

  // Without a dropItem, a hit far above the hit points still kills, and dropped() stays null.
  auto* plain = Make("Prop")->AddComponent<KitDamage>();
  plain->ApplyDamage(500);
  EXPECT_TRUE(plain->dead());
  EXPECT_EQ(plain->dropped(), nullptr);
}

}  // namespace
