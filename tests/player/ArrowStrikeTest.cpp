/*
 * Flies volleys of arrows from a player camera to an enemy and checks their aim, their impacts and
 * the clean-up afterwards. A launch speed is worked out for each mark, the arrows fly under
 * physics, and an impact with a hit zone or the ground starts a fixed delay that ends the strike.
 * If nothing is hit, a flight timeout starts the same ending. Ending a strike collects the arrows
 * for reuse and gives the controls and the camera back. Launch() repeats the player side's steps
 * in their required order, and most tests then run frames until a condition holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/ObjectPool.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/ZRCountDownImage.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRArrow.h"
#include "player/ZRCameraFollow.h"
#include "player/ZRDropArrow.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An enemy that only counts what reaches it.
class Victim : public ZREnemyMain {
  ENGINE_COMPONENT(Victim)
 public:
  float taken = 0;
  int hits = 0;
  // The base class is not called, so its own reaction to damage does not run and the enemy remains
  // to count further arrows.
  void TakeDamage(float damage, Vec3, bool) override {
    taken += damage;
    ++hits;
  }
};

// An arrow strike with its camera and arrows, the player side whose controls it hides and gives back,
// the player camera it launches from and an enemy 20 m ahead of it.
class ArrowStrike : public testing_support::EngineTest {
 protected:
  ArrowStrike() {
    camera_ = Make("PlayerCamera")->AddComponent<Camera>();
    camera_->transform().SetPosition({0, 2, 0});
    enemy_ = Make("Enemy");
    enemy_->transform.SetPosition({0, 0, 20});
    enemy_->transform.SetRotation(Quat::Euler(0, 180, 0));  // facing the player
    victim_ = enemy_->AddComponent<Victim>();

    Node* arrow = Make("Arrow");
    arrow->SetActive(false);  // a template
    auto* body = arrow->AddComponent<RigidBody>();
    body->SetMass(0.1f);
    // A kinematic body does not fall, so arrows copied from this template stay put until a launch
    // releases them.
    body->SetKinematic(true);
    auto* shaft = arrow->AddComponent<CapsuleCollider>();
    shaft->SetDirection(2);
    shaft->SetRadius(0.1f);
    shaft->SetHeight(0.8f);
    arrow->AddComponent<ZRArrow>();

    Node* strikeNode = Make("ArrowStrike");
    // The strike is inactive between attacks. Launch() activates it, and the end of a strike
    // deactivates it again.
    strikeNode->SetActive(false);
    strike_ = strikeNode->AddComponent<ZRDropArrow>();
    strike_->arrowTemplate = arrow;
    strike_->AudioSource = strikeNode->AddComponent<AudioSource>();
    strike_->flyEffect = AudioClip::Make("ArrowVolley", 1);
    strike_->hitSoundEffect = AudioClip::Make("ArrowHit", 1);
    Node* follow = Make("ArrowCamera", strikeNode);
    follow->AddComponent<Camera>();
    follow_ = follow->AddComponent<ZRCameraFollow>();
    // Strike and camera refer to each other: the camera follows the strike's arrows, and the
    // strike controls the camera. Both links are set before the first frame runs.
    follow_->dropArrow = strike_;
    strike_->CameraFollow = follow_;

    Node* ui = Make("WavePlayerSide");
    side_ = ui->AddComponent<ZrPlayerUIController>();
    side_->inputControls = Make("InputControls", ui);
    side_->gamePlayControls = Make("GamePlayControls", ui);
    side_->playerCamera = camera_;
    side_->arrowAttackManager = strike_;
    Node* wait = Make("ArrowWait", ui);
    countDown_ = wait->AddComponent<ZRCountDownImage>();
    countDown_->timerImage = wait->AddComponent<Image>();
    countDown_->timerText = Make("Seconds", wait)->AddComponent<Label>();
    side_->arrowWaitObject = wait;
    Frames(2);  // the player side spawns the arrows at the end of its first frame
  }

  void AddFloor() {
    Node* floor = Make("Floor");
    // The floor is one unit thick and centred half a unit down, so its top lies at height 0, level
    // with the enemy's feet.
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  }
  // The enemy's body: one hit zone on a kinematic body, as the ragdolls have.
  Node* AddZone() {
    Node* zone = Make("Body", enemy_);
    // Raised by half its height of 2, so the zone reaches from the enemy's feet at 0 up to 2.
    zone->transform.SetLocalPosition({0, 1, 0});
    zone->AddComponent<RigidBody>()->SetKinematic(true);
    zone->AddComponent<BoxCollider>()->SetSize({0.6f, 2, 0.4f});
    zone->AddComponent<ZRDamage>();
    Frames(1);  // the zone finds its enemy
    return zone;
  }
  // What the player side does when the arrow button is pressed.
  void Launch() {
    // Both points must be set before OnAttack(), which aims from A to B. The strike's node is
    // activated before that call as well, since it is inactive between attacks.
    side_->ShowHideControls(false);
    strike_->pointA = &camera_->node();
    side_->ShowHideMainCamera(false);
    strike_->pointB = enemy_;
    strike_->node().SetActive(true);
    strike_->OnAttack();
  }
  // Launch() hides the controls and the main camera in separate calls, so both have to be back
  // before the strike counts as over.
  bool ControlsBack() const { return side_->inputControls->activeSelf() && camera_->enabled(); }
  bool AnyArrowStuck() const {
    for (const auto& a : strike_->arrowList) {
      // An empty entry in the list is skipped, so a destroyed arrow does not break the search.
      if (a && a->GetComponent<ZRArrow>()->isHitted) return true;
    }
    return false;
  }

  Camera* camera_ = nullptr;
  Node* enemy_ = nullptr;
  Victim* victim_ = nullptr;
  ZRDropArrow* strike_ = nullptr;
  ZRCameraFollow* follow_ = nullptr;
  ZrPlayerUIController* side_ = nullptr;
  ZRCountDownImage* countDown_ = nullptr;
};

}  // namespace

TEST(ArrowLaunch, TheSpeedCarriesTheArrowOntoItsMarkAndUnreachableMarksGetNone) {
  // At 45 degrees the speed follows v^2 = g d^2 / (d - h), with d the horizontal distance and h
  // the height of the mark. For (12, 3, 9) d is 15 and h is 3, so v^2 = 9.81 x 225 / 12, about
  // 184. When h is equal to d or greater, no speed will do: this covers 20 and 25 up at 20 m, and
  // 5 up at no distance.
  constexpr float g = 9.81f;
  struct Case {
    const char* what;
    Vec3 target;
    bool reachable;
  } cases[] = {
      {"level, 20 m ahead", {0, 0, 20}, true},
      {"10 m lower", {0, -10, 20}, true},
      {"diagonal and a little higher", {12, 3, 9}, true},
      {"above the launch line", {0, 25, 20}, false},
      {"on the launch line", {0, 20, 20}, false},
      {"straight above", {0, 5, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Vec3> v = ZRDropArrow::LaunchVelocity({0, 0, 0}, c.target, 45, g);
    // A mark out of reach must give an empty result and not some substitute velocity.
    ASSERT_EQ(v.has_value(), c.reachable);
    if (!v) continue;
    ASSERT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
    // Follow the flight to the mark's horizontal distance: it is at the mark's height there.
    const float d = std::hypot(c.target.x, c.target.z);
    const float speed = std::hypot(v->x, v->z);
    // All the reachable cases lie some distance away, so the horizontal speed is above zero and
    // this division is sound.
    const float t = d / speed;
    EXPECT_NEAR(v->y * t - g * t * t / 2, c.target.y, 1e-3f);
    EXPECT_NEAR(v->x * t, c.target.x, 1e-3f);
    EXPECT_NEAR(v->z * t, c.target.z, 1e-3f);
  }
  const Vec3 level = *ZRDropArrow::LaunchVelocity({0, 0, 0}, {0, 0, 20}, 45, g);
  EXPECT_NEAR(level.SqrMagnitude(), 20 * g, 1e-2f) << "at 45 degrees and the same height v^2 = d g";
  // The lower mark needs v^2 = 9.81 x 400 / 30, about 131, against about 196 for the level one.
  EXPECT_LT(ZRDropArrow::LaunchVelocity({0, 0, 0}, {0, -10, 20}, 45, g)->Magnitude(), level.Magnitude());
  // A mark straight below is reached by falling: no speed at all, never an undefined one.
  for (const Vec3 below : {Vec3(0, 0, 0), Vec3(0, -4, 0)}) {
    // With no horizontal distance the general formula would divide zero by zero for the first of
    // these marks, so the result is checked to be exactly zero.
    const std::optional<Vec3> v = ZRDropArrow::LaunchVelocity({0, 0, 0}, below, 45, g);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, Vec3::Zero());
  }
}

TEST_F(ArrowStrike, EveryArrowLandsOnItsOwnMarkWhereverAroundTheCameraItLeaves) {
  strike_->arrowCount = 8;
  strike_->startSpreadRadius = 2;
  // The arrows spawned during setup are cleared so that the new count and spread take effect. The
  // loop ends only with at least eight in the list, because the indexes below run up to 7.
  while (strike_->arrowList.size() < 8) {
    strike_->arrowList.clear();
    strike_->SpawnArrows();
  }
  // The enemy is moved sideways, lowered and turned by an odd angle, so its right axis matches no
  // world axis. A spread laid along world x would then fail the checks below.
  enemy_->transform.SetPositionAndRotation({5, -3, 20}, Quat::Euler(0, 210, 0));
  const Vec3 mark = enemy_->transform.position();
  const Vec3 right = enemy_->transform.right();
  const Vec3 ahead = enemy_->transform.forward();
  Launch();  // no ground: the arrows fall through the mark's height
  EXPECT_TRUE(strike_->IsAttackInProcess);
  EXPECT_FALSE(side_->inputControls->activeSelf());

  // Where each arrow passes the mark's height, coming down.
  std::vector<std::optional<Vec3>> landed(8);
  std::vector<Vec3> last(8);
  // The starting positions are recorded first, so that the first frame already has a previous
  // height to compare with.
  for (size_t i = 0; i < 8; ++i) last[i] = strike_->arrowList[i]->transform.position();
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    for (size_t i = 0; i < 8; ++i) {
      const Vec3 now = strike_->arrowList[i]->transform.position();
      // Only the first downward crossing is kept. From -2.8 to -3.3 with the mark at -3, t is 0.2
      // / 0.5 = 0.4, and the landing point lies 40 percent along that frame's step. Without this,
      // the error would grow with the arrow's speed.
      if (!landed[i] && last[i].y >= mark.y && now.y < mark.y) {
        const float t = (last[i].y - mark.y) / (last[i].y - now.y);
        landed[i] = Vec3::Lerp(last[i], now, t);
      }
      last[i] = now;
    }
  }
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(landed[i].has_value());
    const Vec3 off = *landed[i] - mark;
    // The index decides the aim: arrow 0 takes the target itself, arrows 1 to 4 a line across it,
    // and arrows 5 to 7 a spread around it. The extra 0.05 covers the error of stepwise flight.
    if (i == 0) {
      EXPECT_LT(off.Magnitude(), 0.05f) << "the first arrow aims at the target itself";
    } else if (i <= 4) {
      EXPECT_LT(std::abs(Vec3::Dot(off, ahead)), 0.05f) << "the line spreads along the target's right axis only";
      EXPECT_LT(std::abs(Vec3::Dot(off, right)), ZRDropArrow::kLineSpread + 0.05f);
    } else {
      EXPECT_LT(off.Magnitude(), strike_->targetSpreadRadius + 0.05f);
    }
  }
  EXPECT_TRUE(Physics::IsIgnoringCollision(strike_->arrowList[0]->GetComponent<CapsuleCollider>(),
                                           strike_->arrowList[7]->GetComponent<CapsuleCollider>()))
      << "arrows never knock one another off course";
}

TEST_F(ArrowStrike, AnArrowInAZoneKillsItsEnemyAndTheStrikeEndsThreeSecondsAfterTheFirstImpact) {
  AddFloor();
  Node* zone = AddZone();
  Launch();
  ASSERT_TRUE(RunUntil([&] { return victim_->hits > 0; }, 5));
  // Taken at the first impact, because the strike's end is measured from here and not from the
  // last arrow.
  const double impact = host().clock().time;
  // Several arrows may strike in the same step, so the total is divided by the number of hits to
  // get the damage of one.
  EXPECT_FLOAT_EQ(victim_->taken / static_cast<float>(victim_->hits), ZRArrow::kDamage);
  EXPECT_TRUE(victim_->hitByArrow);
  bool stuck = false;
  for (const auto& a : strike_->arrowList) {
    // Arrows still flying or lying elsewhere are passed over. One that struck becomes a child of
    // the zone so that it moves with it, and its body and collider stop taking part in physics.
    if (a->parent() != zone) continue;
    stuck = true;
    EXPECT_TRUE(a->GetComponent<RigidBody>()->isKinematic());
    EXPECT_FALSE(a->GetComponent<CapsuleCollider>()->enabled());
  }
  EXPECT_TRUE(stuck) << "the arrow sticks in the zone it struck";
  EXPECT_FALSE(ControlsBack());
  EXPECT_TRUE(follow_->onTarget()) << "the camera turned to the target as the arrow came near";
  // One sound for the whole volley, however many arrows have struck.
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("ArrowHit"), 1);

  ASSERT_TRUE(RunUntil([&] { return ControlsBack(); }, 5));
  EXPECT_NEAR(host().clock().time - impact, ZRDropArrow::kResetDelay, 0.05) << "later arrows do not push the end back";
  EXPECT_FALSE(strike_->IsAttackInProcess);
  EXPECT_FALSE(strike_->node().activeSelf());
  for (const auto& a : strike_->arrowList) {
    // Whatever an impact changed has to be undone here. An arrow left in the zone, or with its
    // collider off, could not hit anything in the next strike.
    EXPECT_EQ(a->parent(), &strike_->node());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(a->GetComponent<CapsuleCollider>()->enabled());
  }
  EXPECT_TRUE(side_->arrowWaitObject->activeSelf());
  Frames(1);
  EXPECT_EQ(countDown_->timerText->text, "10") << "the arrow button's wait starts over";

  // The next strike flies the same arrows and plays its own hit sound once.
  victim_->hits = 0;
  Launch();
  ASSERT_TRUE(RunUntil([&] { return ControlsBack(); }, 10));
  EXPECT_GT(victim_->hits, 0);
  // The play counts run over the whole test, so 2 means one more of each since the first strike.
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("ArrowHit"), 2);
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("ArrowVolley"), 2);
}

TEST_F(ArrowStrike, AZoneWhoseEnemyIsGoneTakesTheArrowAndTheStrikeStillEnds) {
  AddFloor();
  AddZone();
  // Only the enemy component is destroyed. Its node and the zone stay, so an arrow can still
  // strike a zone that has no enemy to damage.
  host().DestroyNow(victim_);  // the zone outlived its enemy
  Launch();
  // No victim is left to count hits, so the impact is recognised by the arrow's own flag.
  ASSERT_TRUE(RunUntil([&] { return AnyArrowStuck(); }, 5));
  const double impact = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return ControlsBack(); }, 5));
  EXPECT_NEAR(host().clock().time - impact, ZRDropArrow::kResetDelay, 0.05);
  // A use of the destroyed enemy would be logged under this name, so a count of zero shows that
  // the zone checked first.
  EXPECT_EQ(log_.Count("MissingReference"), 0);
}

TEST_F(ArrowStrike, AVolleyThatMeetsNothingIsPutAwayOnceItsFlightTimeIsOver) {
  Launch();  // no ground and no zone: the arrows fall for ever
  // The strike should end at the flight timeout plus the reset delay. It is checked 0.1 s before
  // that moment and again 0.1 s after it.
  Seconds(strike_->flightTimeout + ZRDropArrow::kResetDelay - 0.1);
  EXPECT_TRUE(strike_->IsAttackInProcess);
  EXPECT_FALSE(ControlsBack());
  Seconds(0.2);
  EXPECT_FALSE(strike_->IsAttackInProcess);
  EXPECT_TRUE(ControlsBack());
  // A leftover call could end a later strike too early, so none may remain.
  EXPECT_FALSE(strike_->HasPendingCall()) << "nothing of the strike is left to run";
}

TEST_F(ArrowStrike, AnArrowInTheGroundShowsAnImpactAboutOneTimeInFive) {
  AddFloor();
  Node* effect = Make("BulletHitGround");
  effect->SetActive(false);
  auto* pool = Make("ObjectPool")->AddComponent<ObjectPool>();
  pool->objectTemplates.emplace_back(effect);
  // A single spare effect is kept, so the pool's size shows whether an impact used it: 1 means
  // untouched, 0 means taken.
  pool->amountToBuffer.push_back(1);
  // One arrow means one impact, which keeps the single queued draw from being shared among several
  // arrows.
  strike_->arrowCount = 1;
  Frames(1);
  // The two draws sit on either side of the limit: 800 shows nothing, and 801 is the first value
  // that shows the effect.
  for (const int draw : {800, 801}) {
    SCOPED_TRACE(draw);
    ASSERT_EQ(pool->pooledObjects[0].size(), 1u);
    // Queued before the launch, so that the value is waiting when the arrow reaches the ground.
    Random::PushInts({draw});
    Launch();
    ASSERT_TRUE(RunUntil([&] { return AnyArrowStuck(); }, 5));
    EXPECT_EQ(pool->pooledObjects[0].size(), draw > 800 ? 0u : 1u);
    ASSERT_TRUE(RunUntil([&] { return ControlsBack(); }, 5));
    Random::ClearInjected();
    // A used effect goes back to the pool, because each pass begins by requiring one spare.
    if (pool->pooledObjects[0].empty()) pool->PoolObject(engine::FindNode("BulletHitGround"));
  }
}
