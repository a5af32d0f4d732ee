// The wave enemies' templates: one per kind, hit zones on layer 15, the chest bone, and an animator
// whose shooting clips fire the AI's shots.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/EnemySpawning.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRDamage.h"
#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

using namespace engine;
using AIState = ::AIState;

namespace {

// Registers the content and seeds the random numbers before each test, so the AI's random choices
// repeat from run to run. The destructor clears the injected random state again, so it does not
// leak into later tests.
class EnemyTemplates : public testing_support::EngineTest {
 protected:
  EnemyTemplates() {
    content::RegisterContent();
    Random::Seed(99);
  }
  ~EnemyTemplates() override { Random::ClearInjected(); }

  // The box is 1 high and centred at -0.5, which puts its top at y 0, where the enemies are
  // spawned. NavStatic has to be on it before the bake. A failed bake marks the test as failed but
  // returns only from this helper, so the caller still runs on.
  void Ground() {
    Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    ground->AddComponent<NavStatic>();
    ASSERT_TRUE(Navigation::Bake());
  }
  // Puts a copy of the kind's template into the scene and gives it its target before any frame has
  // run. A missing template is reported with EXPECT and a null return, because ASSERT cannot be
  // used in a function that returns a value.
  EnhancedAIShooterWithHealth* Spawn(ENEMY_AI kind, Vec3 at, Node* target) {
    const Node* t = Assets::Template(content::EnemyTemplateKey(kind));
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    Node* copy = host().Instantiate(*t, at, Quat::Identity());
    auto* ai = copy->GetComponent<EnhancedAIShooterWithHealth>();
    ai->targetTransform = target;
    return ai;
  }
};

}  // namespace

TEST_F(EnemyTemplates, EveryKindHasATemplateWithZonesOnTheEnemyLayerAndItsRole) {
  struct Case {
    ENEMY_AI kind;
    WEAPON_TYPES weapon;
    EnemyType type;
  } roles[] = {
      {ENEMY_AI::GANSTER1, WEAPON_TYPES::RIFLE, EnemyType::Normal},
      {ENEMY_AI::GANSTER2, WEAPON_TYPES::SHOTGUN, EnemyType::Normal},
      {ENEMY_AI::GANSTER6, WEAPON_TYPES::PISTOL, EnemyType::Normal},
      {ENEMY_AI::BOSS_GANGSTER1, WEAPON_TYPES::RIFLE, EnemyType::Boss},
  };
  // The index is cast straight to ENEMY_AI, so the kinds must be numbered from 0 to
  // kEnemyKindCount - 1 without gaps. The animalId check below then catches a template registered
  // under another kind's key.
  for (int i = 0; i < kEnemyKindCount; ++i) {
    const Node* t = Assets::Template(content::EnemyTemplateKey(static_cast<ENEMY_AI>(i)));
    ASSERT_NE(t, nullptr) << i;
    auto* ai = t->GetComponent<EnhancedAIShooterWithHealth>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(static_cast<int>(ai->animalId), i);
    EXPECT_EQ(ai->WeaponsList.size(), 3u);
    EXPECT_EQ(ai->animatorControllers.size(), 3u);
    std::vector<ZRDamage*> zones = t->GetComponentsInChildren<ZRDamage>(true);
    ASSERT_GE(zones.size(), 5u);
    bool head = false, heart = false;
    for (ZRDamage* z : zones) {
      EXPECT_EQ(z->node().layer, 15) << z->node().Path();
      head = head || z->bodyPart == ZRDamage::BodyParts::Head;
      heart = heart || z->bodyPart == ZRDamage::BodyParts::Heart;
    }
    EXPECT_TRUE(head && heart);
  }
  for (const auto& r : roles) {
    auto* ai = Assets::Template(content::EnemyTemplateKey(r.kind))->GetComponent<EnhancedAIShooterWithHealth>();
    EXPECT_EQ(ai->currentweaponType, r.weapon) << EnemyKindName(r.kind);
    EXPECT_EQ(ai->enemyType, r.type);
  }
}

TEST_F(EnemyTemplates, ACopyFindsItsChestAndItsZonesDoubleOnlyOnNormalEnemies) {
  Ground();
  Node* target = Make("Target");
  target->transform.SetPosition({0, 1.4f, 20});
  // One normal enemy and one boss, to show both sides of the multiplier rule.
  for (ENEMY_AI kind : {ENEMY_AI::GANSTER3, ENEMY_AI::BOSS_GANGSTER1}) {
    EnhancedAIShooterWithHealth* ai = Spawn(kind, {0, 0, 0}, target);
    Frames(1);
    ASSERT_TRUE(ai->chestBoneTransform);
    EXPECT_EQ(ai->chestBoneTransform->name, "Chest");
    EXPECT_TRUE(ai->chestBoneRigidBody);
    // For GANSTER3 the head and heart must carry 2 and the other zones 1; for the boss every zone
    // stays at 1.
    float expected = kind == ENEMY_AI::BOSS_GANGSTER1 ? 1.0f : 2.0f;
    for (ZRDamage* z : ai->node().GetComponentsInChildren<ZRDamage>()) {
      EXPECT_EQ(z->aIController.Get(), ai);
      bool organ = z->bodyPart == ZRDamage::BodyParts::Head || z->bodyPart == ZRDamage::BodyParts::Heart;
      EXPECT_EQ(z->damageMultiplier, organ ? expected : 1.0f) << z->node().Path();
      EXPECT_EQ(z->node().tag, "Flesh");
    }
    // The next enemy appears on the same spot, so this one is switched off first.
    ai->node().SetActive(false);
  }
}

TEST_F(EnemyTemplates, TheShootingClipFiresTheShotsAndTheDeadFallAsARagdoll) {
  Ground();
  Node* target = Make("Target");
  target->transform.SetPosition({0, 1.4f, 20});
  EnhancedAIShooterWithHealth* ai = Spawn(ENEMY_AI::GANSTER1, {0, 0, 0}, target);
  Frames(1);
  // Equal limits take the randomness out of the shooting time, and 60 seconds outlasts the test,
  // so the burst is not cut short while shots are counted.
  ai->minShootingDuration = ai->maxShootingDuration = 60;
  const int full = ai->ammo();
  ai->OnAlertEnemy();  // no cover points: it shoots once the cover cooldown is over
  Seconds(2);
  EXPECT_EQ(ai->currentState, AIState::Shooting);
  EXPECT_TRUE(ai->node().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
  // Ammo used stands for shots fired, which holds as long as no reload falls within the two
  // seconds.
  const int fired = full - ai->ammo();
  EXPECT_GE(fired, 4);  // three a second once the clip plays
  EXPECT_LE(fired, 7);
  // One sound for each round spent: a shot without its sound, or a sound without a shot, breaks
  // the match.
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("AI_Fire_Rifle"), fired);

  Node& hips = *ai->node().Find("Hips");
  // Read before the hit, because the same hips node is measured again after the fall.
  const float standing = hips.transform.position().y;
  ai->TakeDamage(500, hips.transform.position() + Vec3{0, 0, -0.3f}, false);
  EXPECT_TRUE(ai->killed);
  Seconds(2);
  EXPECT_LT(hips.transform.position().y, standing - 0.4f);
  EXPECT_GT(hips.transform.position().y, 0.0f);  // on the ground, not through it
}
