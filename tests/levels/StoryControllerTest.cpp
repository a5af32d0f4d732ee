// The story trigger on its own: only an animal (its own collider or one of its parts) starts the
// cut-scene, and only the first while one plays; the cut-scene stands where the animal stopped.
#include <gtest/gtest.h>

#include "WaveFixture.h"
#include "enemies/AnimalController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "levels/ZRStoryController.h"

using engine::Node;
using engine::Vec3;

namespace {

class StoryTrigger : public testing_support::WaveTest {
 protected:
  // This is the idle state: rig and camera hidden, enemy visible. The trigger is raised to 0.5 so
  // that its own height can be told apart from an animal's height of 0.
  StoryTrigger() {
    Node* n = Make("StoryTrigger");
    n->transform.SetPosition({0, 0.5f, 0});
    story_ = n->AddComponent<ZRStoryController>();
    story_->storyObject = Hidden("StoryRig", n);
    story_->storyCamera = Hidden("StoryCamera", n);
    story_->enemyObject = Make("StoryEnemy", n);
  }
  Node* Hidden(const char* name, Node* parent) {
    Node* h = Make(name, parent);
    h->SetActive(false);
    return h;
  }
  // An animal at `at` whose body part carries the collider; it stands still.
  engine::Collider* AnimalPart(const char* name, Vec3 at) {
    // The controller sits on the parent and the collider on a child, so the trigger has to search
    // upwards from the collider it is given.
    Node* n = Make(name);
    n->transform.SetPosition(at);
    n->AddComponent<AnimalController>();
    return Make("Body", n)->AddComponent<engine::BoxCollider>();
  }
  bool Playing() const { return story_->storyCamera->activeSelf(); }

  ZRStoryController* story_ = nullptr;
};

}  // namespace

// The trigger and animation callbacks are called directly, so the order of events is fixed and no
// physics contact or animation clip is needed.
TEST_F(StoryTrigger, OnlyTheFirstAnimalStartsTheCutSceneWhereItStopped) {
  Frames(1);
  Node* projectile = Make("Projectile");
  // Neither the player's capsule nor a bare projectile has an AnimalController above it, so both
  // must leave the idle state untouched.
  engine::Collider* others[] = {body_->GetComponent<engine::CapsuleMover>(),
                                projectile->AddComponent<engine::SphereCollider>()};
  for (engine::Collider* other : others) {
    SCOPED_TRACE(other->node().name);
    story_->OnTriggerBegin(*other);
    EXPECT_FALSE(story_->targetObject);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(camera_->enabled());
    EXPECT_TRUE(story_->enemyObject->activeSelf());
  }

  // The height of 0 and the distinct x and z values show which coordinates the trigger copies: it
  // ends at (4, 0.5, 7).
  engine::Collider* first = AnimalPart("Gazelle", {4, 0, 7});
  auto* gazelle = first->node().GetComponentInParent<AnimalController>();
  story_->OnTriggerBegin(*first);
  EXPECT_EQ(story_->targetObject.Get(), gazelle);
  EXPECT_TRUE(gazelle->isPausedForceFully);
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(story_->storyObject->activeSelf());
  EXPECT_FALSE(story_->enemyObject->activeSelf());
  EXPECT_FALSE(camera_->enabled()) << "the gameplay camera gives way to the story camera";
  const Vec3 at = story_->transform().position();
  EXPECT_FLOAT_EQ(at.x, 4);
  EXPECT_FLOAT_EQ(at.y, 0.5f) << "the trigger keeps its own height";
  EXPECT_FLOAT_EQ(at.z, 7);

  // The second animal arrives while the first is still the target. It must be neither paused nor
  // followed, so the trigger stays at x 4.
  engine::Collider* second = AnimalPart("Zebra", {-3, 0, 2});
  story_->OnTriggerBegin(*second);
  EXPECT_EQ(story_->targetObject.Get(), gazelle);
  EXPECT_FALSE(second->node().GetComponentInParent<AnimalController>()->isPausedForceFully);
  EXPECT_FLOAT_EQ(story_->transform().position().x, 4);

  // The first callback swaps the animal for the enemy while the story camera still plays. The
  // second releases the target and its pause, hands the view back and ends the level as lost.
  story_->OnUpAnimationComplete();
  EXPECT_FALSE(gazelle->node().activeSelf());
  EXPECT_TRUE(story_->enemyObject->activeSelf());
  story_->OnDownAnimationComplete();
  EXPECT_FALSE(story_->targetObject);
  EXPECT_FALSE(gazelle->isPausedForceFully);
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(camera_->enabled());
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
}
