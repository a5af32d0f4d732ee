/*
 * Checks where and how the player is put into a level, and how a character's skin is applied. The
 * creator places its rig while it is being switched on, so the game mode, the level number and the
 * level managers have to be ready before that. It takes the spawn point that belongs to the
 * current mode, reduces its rotation to a turn about the vertical axis, and activates the rig. The
 * skin tests stand apart and call the dresser directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/MConstants.h"
#include "engine/Scene.h"
#include "engine/rendering/Material.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/PlayerCreator.h"
#include "player/ZRCharacterDetailsManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;
using Mode = MConstants::GAME_MODES;

// Mode and level number are static and outlive a test, so they are reset on both sides of it.
class Placement : public testing_support::EngineTest {
 protected:
  Placement() { MConstants::ResetToInitialValues(); }
  ~Placement() override { MConstants::ResetToInitialValues(); }

  /// A level manager over `count` campaign levels; level `posed` gets the spawn pose and look-at point.
  LevelsManager* Manager(int count, int posed, Vec3 position, Quat rotation, const Vec3* lookAt = nullptr) {
    Node* n = Make("LevelsManager");
    n->SetActive(false);
    auto* manager = n->AddComponent<LevelsManager>();
    for (int i = 1; i <= count; ++i) {
      Node* levelNode = Make("Level_" + std::to_string(i), n);
      levelNode->SetActive(false);
      auto* level = levelNode->AddComponent<Level>();
      Node* spawn = Make("Spawn", levelNode);
      if (i == posed) {
        spawn->transform.SetPositionAndRotation(position, rotation);
        if (lookAt) {
          Node* target = Make("LookAt", levelNode);
          target->transform.SetPosition(*lookAt);
          level->playerLookAtPosition = target;
        }
      }
      level->playerSpwanPoint = spawn;
      manager->Levels.emplace_back(level);
    }
    n->SetActive(true);
    return manager;
  }
  Node* Rig() {
    Node* rig = Make("Player");
    // The rig begins inactive, so finding it active later shows that the creator switched it on.
    rig->SetActive(false);
    return rig;
  }
  PlayerCreator* Place(Node* rig) {
    Node* n = Make("PlayerCreator");
    n->SetActive(false);
    auto* creator = n->AddComponent<PlayerCreator>();
    creator->selectablePlayer = rig;
    // The placement happens inside this call. Tests can check the rig right after it without
    // running a frame.
    n->SetActive(true);
    return creator;
  }
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  static void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(Quat::Dot(a, b)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
  }
};

TEST_F(Placement, APitchedSpawnPointStillGivesAnUprightPlayerFacingItsHeading) {
  // Pitch and yaw in degrees; the last case also rolls, and the player still stands upright.
  for (Vec3 euler : {Vec3(30, 90, 0), Vec3(-45, 200, 0), Vec3(30, -30, 0), Vec3(0, 0, 0), Vec3(10, 60, -20)}) {
    MConstants::CurrentLevelNumber = 2;
    Manager(3, 2, {4, 1, -7}, Quat::Euler(euler));
    Node* rig = Rig();
    PlayerCreator* creator = Place(rig);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(rig->transform.position(), Vec3(4, 1, -7));
    EXPECT_NEAR((rig->transform.up() - Vec3::Up()).Magnitude(), 0.0f, 1e-5f) << euler.x << " " << euler.y;
    ExpectSameRotation(creator->lastKnownRot, rig->transform.rotation());
    EXPECT_EQ(LevelsManager::instance->player.Get(), rig);
    // With a roll mixed in, the turn left about the vertical axis is not exactly the yaw angle
    // that was put in, so the heading is compared only for unrolled cases.
    if (euler.z == 0) {
      const Vec3 heading = Quat::Euler(0, euler.y, 0) * Vec3::Forward();
      EXPECT_NEAR(Vec3::Dot(rig->transform.forward(), heading), 1.0f, 1e-5f) << euler.x << " " << euler.y;
    }
  }
}

TEST_F(Placement, TheLookAtPointTurnsThePlayerAfterThePlacement) {
  MConstants::CurrentLevelNumber = 1;
  const Vec3 target{10, 0, 0};
  Manager(1, 1, {0, 0, 0}, Quat::Euler(0, 180, 0), &target);
  Node* rig = Rig();
  PlayerCreator* creator = Place(rig);
  EXPECT_NEAR(Vec3::Dot(rig->transform.forward(), Vec3::Right()), 1.0f, 1e-5f);
  // The creator remembers the spawn point's rotation, not the one after the look-at turn: 180
  // degrees here, while the rig itself faces +x at 90.
  ExpectSameRotation(creator->lastKnownRot, Quat::Euler(0, 180, 0));
}

TEST_F(Placement, ALevelNumberAboveSixtyIsLoweredBeforeTheLookUp) {
  // No level manager exists in this test, so two things show at once: 75 becomes 60, and a missing
  // spawn point leaves the rig in place but active.
  MConstants::CurrentLevelNumber = 75;
  PlayerCreator* creator = Place(Rig());
  EXPECT_EQ(MConstants::CurrentLevelNumber, 60);
  EXPECT_TRUE(creator->selectablePlayer->activeSelf()) << "no level: the rig is switched on where it stands";
  EXPECT_TRUE(log_.Contains("no spawn point"));
}

TEST_F(Placement, SurvivalSpawnsAtTheFirstStageAndLeavesTheLevelManagersPlayerAlone) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  LevelsManager* manager = Manager(1, 1, {9, 9, 9}, Quat::Identity());
  auto* survival = Make("Survival")->AddComponent<SurvivalLevelsManager>();
  for (int i = 0; i < 2; ++i) {
    auto* stage = Make("Stage" + std::to_string(i))->AddComponent<SurvivalLevel>();
    Node* point = Make("Point", &stage->node());
    point->transform.SetPosition({static_cast<float>(i + 1), 0, 3});
    stage->playerSpawnPoint = point;
    survival->survivalLevels.emplace_back(stage);
  }
  // The current stage is set to index 1, whose point is at x = 2. The rig is still expected at x =
  // 1, the point of index 0. The campaign level at (9, 9, 9) would show up just as clearly if it
  // were used.
  survival->currentSurvivalLevel = 1;
  Node* rig = Rig();
  Place(rig);
  EXPECT_EQ(rig->transform.position(), Vec3(1, 0, 3));
  EXPECT_FALSE(manager->player);
}

TEST_F(Placement, ASurvivalSceneLoadPlacesThePlayerWhicheverComponentTheSceneAddedFirst) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  // The placer and the rig come before the stages in the scene's own order.
  engine::SceneRegistry::Register("SurvivalPlacement", [](engine::Scene& s) {
    Node* rig = s.CreateNode("Player");
    rig->SetActive(false);
    // Unlike in the other tests, this node is active from the start, so only the scene load can
    // put off the placement until the stages below exist.
    s.CreateNode("PlayerCreator")->AddComponent<PlayerCreator>()->selectablePlayer = rig;
    auto* survival = s.CreateNode("Survival")->AddComponent<SurvivalLevelsManager>();
    auto* stage = s.CreateNode("Stage0")->AddComponent<SurvivalLevel>();
    Node* point = s.CreateNode("Point", &stage->node());
    point->transform.SetPosition({5, 0, -2});
    stage->playerSpawnPoint = point;
    survival->survivalLevels.emplace_back(stage);
  });
  engine::Scene& loaded = host().LoadSceneNow("SurvivalPlacement");
  Node* rig = loaded.Find("Player");
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_EQ(rig->transform.position(), Vec3(5, 0, -2));
  EXPECT_FALSE(log_.Contains("no spawn point"));
}

TEST_F(Placement, TheFlyingModeSpawnsAtItsFlyingLevel) {
  MConstants::CurrentGameMode = Mode::MODE4_FLYING;
  MConstants::CurrentLevelNumber = 2;
  Node* n = Make("LevelsManager");
  n->SetActive(false);
  auto* manager = n->AddComponent<LevelsManager>();
  for (int i = 1; i <= 2; ++i) {
    Node* levelNode = Make("Flying_" + std::to_string(i), n);
    levelNode->SetActive(false);
    auto* level = levelNode->AddComponent<Level>();
    Node* spawn = Make("Spawn", levelNode);
    spawn->transform.SetPosition({0, 50.0f * i, 0});
    level->playerSpwanPoint = spawn;
    manager->flyingLevels.emplace_back(level);
  }
  n->SetActive(true);
  // Makes sure that no current level is set, so the position can come only from the separate list
  // of flying levels. Level 2 is at index 1, with a height of 50 * 2 = 100.
  ASSERT_FALSE(manager->currentLevel);
  Node* rig = Rig();
  Place(rig);
  EXPECT_EQ(rig->transform.position(), Vec3(0, 100, 0));
}

TEST(YawOnly, KeepsOnlyTheTurnAboutTheVerticalAxis) {
  const Quat q = PlayerCreator::YawOnly(Quat::Euler(30, 90, 0));
  EXPECT_NEAR(q.x, 0, 1e-6f);
  EXPECT_NEAR(q.z, 0, 1e-6f);
  EXPECT_NEAR(std::abs(Quat::Dot(q, Quat::Euler(0, 90, 0))), 1.0f, 1e-5f);
  // Half a turn about a level axis has no yaw left: the player stands facing forward.
  const Quat flipped = PlayerCreator::YawOnly(Quat::Euler(180, 0, 0));
  EXPECT_NEAR(std::abs(Quat::Dot(flipped, Quat::Identity())), 1.0f, 1e-5f);
}

class Skins : public testing_support::EngineTest {
 protected:
  engine::SkinnedMeshRenderer* Part(const std::string& name) { return Make(name)->AddComponent<engine::SkinnedMeshRenderer>(); }
};

// Both flag lists are indexed by skin. Skin 2 has false for the back and true for the shirt, so
// one part is hidden and the other shown.
TEST_F(Skins, ASkinShowsOnlyItsHairAndDressesEveryPartInItsMaterial) {
  auto* dresser = Make("Character")->AddComponent<ZRCharacterDetailsManager>();
  for (int i = 0; i < 3; ++i) {
    dresser->Hairs.emplace_back(Part("Hair" + std::to_string(i)));
    dresser->playerSkins.push_back(std::make_shared<engine::Material>(nullptr, "Skin" + std::to_string(i)));
  }
  dresser->isBodyBack = {true, true, false};
  dresser->isShirt = {false, true, true};
  dresser->bodyBack = Part("Back");
  dresser->shirt = Part("Shirt");
  dresser->bodymain = Part("Body");

  dresser->RefreshObjects(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dresser->Hairs[i]->node().activeSelf(), i == 2) << i;
  EXPECT_FALSE(dresser->bodyBack->node().activeSelf());
  EXPECT_TRUE(dresser->shirt->node().activeSelf());
  for (auto* part : {dresser->Hairs[2].Get(), dresser->bodyBack.Get(), dresser->shirt.Get(), dresser->bodymain.Get()}) {
    // The back part is hidden but still gets the new material, so it never keeps one from an
    // earlier skin.
    EXPECT_EQ(part->sharedMaterial(), dresser->playerSkins[2]);
  }

  // Three skins give indexes 0 to 2. An index outside them must leave the current look alone
  // instead of hiding the hair first and failing afterwards.
  dresser->RefreshObjects(5);  // no such skin: logged, nothing changes
  EXPECT_TRUE(dresser->Hairs[2]->node().activeSelf());
  EXPECT_TRUE(log_.Contains("no skin 5"));
}

}  // namespace
