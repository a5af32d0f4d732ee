// A forest hunt with villagers by its paths: a shot that kills one loses the level.
#include <gtest/gtest.h>

#include "HuntingFixture.h"
#include "enemies/CivilianController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonWeapon.h"

using namespace engine;

namespace {

using testing_support::HuntingTest;

// Hits go straight into the gun's HitObject, so neither aiming nor the touch controls play a part
// in the result.
TEST_F(HuntingTest, AShotVillagerLosesTheForestHunt) {
  Load("HuntingEnv_Green", Mode::MODE1, 2);
  Seconds(1.5);
  std::vector<CivilianController*> villagers = FindAllOfType<CivilianController>();
  // Both villagers are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(villagers.size(), 2u);
  FirstPersonWeapon* gun = FirstPersonWeapon::instance.Get();
  ASSERT_NE(gun, nullptr);
  RayHit hit;
  hit.collider = villagers[0]->node().Find("Body")->GetComponent<Collider>();
  hit.point = hit.collider->node().transform.position();
  // Three hits land with no frame between them. The checks that follow run in the same frame, so
  // the kill and the lost level must already be set when HitObject returns.
  for (int i = 0; i < 3; ++i) gun->HitObject(hit, Vec3::Forward());
  EXPECT_TRUE(villagers[0]->killed);
  EXPECT_FALSE(villagers[1]->killed);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  // The menu may open later than the flags, so it gets its own wait.
  ASSERT_TRUE(RunUntil([] { return HudMenuManager::instance->gameOverMenu->activeInHierarchy(); }, 3));
}

}  // namespace
