// What a third-person shot does to what it meets: enemy hit zones on layer 15 (damage, organ flags,
// missions, the golden bonus, the last-bullet decision), hurdles and barrels on layer 9, and the aim
// read-out.
#include <gtest/gtest.h>

#include "enemies/ExplosionBarrel.h"
#include "engine/KeyValueStore.h"
#include "levels/ZRHurdleBreaker.h"
#include "player/WeaponTestFixture.h"

using engine::Node;
using engine::TouchInput;
using engine::Vec3;
using weapon_test::kMachineGun;
using weapon_test::kRifle;
using weapon_test::kShotgun;
using weapon_test::kSniper;
using weapon_test::ShotEnemy;
using weapon_test::WeaponRig;
using Part = ZRDamage::BodyParts;

namespace {

// Counts add up in the store over a test's shots, so expectations built on this are running
// totals.
int Missions(const char* kind) { return engine::KeyValueStore::Instance().GetInt(std::string("MissionCount") + kind); }

// Adds a complete shot and the last-bullet set-up to the rig. Tests that look at the state right
// after the release call Hold() themselves, since Shoot() waits until the zoom has closed.
class WeaponHits : public WeaponRig {
 protected:
  // One sniper shot through the crosshair.
  void Shoot() {
    // Longer than the one second a release needs before it fires. The shot has already been made
    // when Hold() returns.
    Hold(1.1);
    RunTo(releasedAt_, 1.1f);  // zoomed out again, ready for the next shot
  }
  // A copy of a last-bullet camera: LookAt at the root, its bullet off below it.
  Node* KillCamTemplate() {
    Node* root = Template("LastBulletCamera");
    auto* look = root->AddComponent<LookAt>();
    Node* bullet = host().AssetScene().CreateNode("Lastbullet", root);
    bullet->AddComponent<movebullet>();
    bullet->SetActive(false);
    look->Lastbullet = bullet;
    return root;
  }
  // The enemy left to kill is the one ahead, and a shot would kill it.
  void LastEnemyAhead() {
    hud_->RegisteredEnemyToKill = 1;
    hud_->LastBulletTemplate = KillCamTemplate();
    // Just lethal for one body shot: a case further down needs only 101 to survive it.
    enemy_->currentHealth = 100;
  }
  ZRWeapon& sniper() { return Weapon(kSniper); }
  // Removes a kill cam the shot started before it flies (its flight is the kill cam's own test).
  void DropKillCam() {
    // Leaves MConstants::IslastBullet as it is. That flag blocks further shots, so a test that
    // wants to fire again has to clear it.
    if (LookAt* cam = engine::FindFirstOfType<LookAt>()) host().DestroyNow(&cam->node());
    engine::Time::SetTimeScale(1);
  }
};

}  // namespace

TEST_F(WeaponHits, AZoneHandsItsEnemyTheWeaponDamageTimesItsMultiplierTruncated) {
  struct Case {
    float multiplier;
    int32_t damage;
    float dealt;
  };
  ZRWeapon& gun = Use(kShotgun);
  Frames(1);
  ZRDamage& zone = ZoneOf(*enemy_);
  // The product loses its fraction and is not rounded: 1.5 x 33 = 49.5 deals 49, 2.5 x 7 = 17.5
  // deals 17. With 0.3 x 3 = 0.9 the enemy is still called, with a damage of 0.
  for (const Case c : {Case{1, 100, 100}, Case{2, 100, 200}, Case{1.5f, 33, 49}, Case{2.5f, 7, 17}, Case{0.3f, 3, 0}}) {
    SCOPED_TRACE(c.dealt);
    zone.damageMultiplier = c.multiplier;
    gun.damage = c.damage;
    enemy_->damage.clear();
    enemy_->currentHealth = 1e6f;
    Shoot();
    ASSERT_EQ(enemy_->damage.size(), 1u);
    EXPECT_FLOAT_EQ(enemy_->damage[0].amount, c.dealt);
    EXPECT_FALSE(enemy_->damage[0].explosive);
  }
  const engine::RayHit& hit = gun.lastHit();
  EXPECT_LT(Vec3::Distance(enemy_->damage[0].point, hit.point), 1e-5f);
  // The zone is a 1 m box centred on z = 0 and the camera looks along +z, so the near face is at
  // -0.5.
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f) << "the front face of the zone";
  EXPECT_EQ(enemy_->hitRigidBody.Get(), zone.node().GetComponent<engine::RigidBody>());
  EXPECT_GT(enemy_->hitDirection.z, 0.99f);
  EXPECT_TRUE(enemyHit_->activeSelf()) << "the crosshair's enemy-hit mark";
  // Unlike the damage list, this counter is not reset in the loop, so it holds one call for each
  // of the five cases.
  EXPECT_EQ(enemy_->alerted, 5) << "the wave hears every shot";
}

TEST_F(WeaponHits, OrganZonesFlagTheirEnemyAndCountTheirMissions) {
  struct Case {
    Part part;
    float dealt;
    // A pointer to member, so each row names the flag its organ must set and the loop can read it
    // from whichever enemy was shot.
    bool ShotEnemy::*flag;
    int brains;  // HIT_BRAINS so far
    int hearts;  // HUNT_HEARTS so far
  };
  // The mission columns are totals after each shot: the head adds a brain, the heart leaves that
  // at 1 and adds a heart, and the lung changes neither.
  const Case cases[] = {{Part::Head, 200, &ShotEnemy::headShot, 1, 0},
                        {Part::Heart, 200, &ShotEnemy::heartShot, 1, 1},
                        {Part::Lung, 100, &ShotEnemy::lungShot, 1, 1}};
  std::vector<ShotEnemy*> enemies;
  for (const Case& c : cases) {
    // Places the three at z = 3, 6 and 9, one behind the other on the crosshair's line, so a shot
    // meets the nearest one that is still active.
    enemies.push_back(MakeEnemy("Enemy" + std::to_string(enemies.size()), {0, 1, 3.0f * (enemies.size() + 1)}, c.part));
  }
  Use(kSniper);
  Frames(1);  // the new zones' first frame: head and heart of a normal enemy double
  enemy_->node().SetActive(false);
  for (size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE(i);
    ShotEnemy& target = *enemies[i];
    Shoot();
    ASSERT_EQ(target.damage.size(), 1u);
    EXPECT_FLOAT_EQ(target.damage[0].amount, cases[i].dealt);
    EXPECT_TRUE(target.*cases[i].flag);
    // The bools add up as integers, so a sum of 1 means that no second organ flag was set.
    EXPECT_EQ(target.headShot + target.heartShot + target.lungShot, 1);
    EXPECT_EQ(Missions("HIT_BRAINS"), cases[i].brains);
    EXPECT_EQ(Missions("HUNT_HEARTS"), cases[i].hearts);
    // Takes this enemy out of the line of fire, which opens the way to the one behind it.
    target.node().SetActive(false);
  }
}

TEST_F(WeaponHits, AZoneWithoutAnEnemyOrOnAKilledEnemyTakesNoEffect) {
  Use(kSniper);
  Frames(1);
  enemy_->killed = true;
  Shoot();
  EXPECT_TRUE(enemy_->damage.empty());
  EXPECT_FALSE(enemy_->headShot);

  enemy_->killed = false;
  // Cuts the zone's link to its enemy. The killed flag was cleared first, so the missing link
  // alone has to stop the damage.
  ZoneOf(*enemy_).aIController.Reset();
  Shoot();
  EXPECT_TRUE(enemy_->damage.empty());
  // Both shots cost a bullet, 50 - 2 = 48, although neither had an effect.
  EXPECT_EQ(sniper().currentBullets, 48) << "the bullets were still spent";
}

TEST_F(WeaponHits, AGoldenEnemyAlsoSendsGoldBunnyAndPaysTheGoldenBonus) {
  MakeFacade();
  enemy_->isGoldenAnimal = true;
  // The enemy survives this shot, so the bonus and the mission checked below come from the hit and
  // not from a kill.
  enemy_->currentHealth = 1e6f;
  const int gold = PlayerDataController::Instance->playerData.PlayerGold;
  Use(kSniper);
  Frames(1);
  Shoot();
  EXPECT_EQ(enemy_->damage.size(), 1u);
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, gold + ZrPlayerUIController::kGoldenTargetGold);
  EXPECT_EQ(Missions("HUNT_GOLDEN_RABBIT"), 1);
}

TEST_F(WeaponHits, ALayerNineHitDamagesTheHurdleInItsParentsOrLightsTheBarrel) {
  enemy_->node().SetActive(false);
  Node* hurdleRoot = Make("Hurdle");
  auto* hurdle = hurdleRoot->AddComponent<ZRHurdleBreaker>();
  // The collider sits on a child while the hurdle component is on the root, so the damage arrives
  // only if the shot searches the parents of what it hit.
  Node* plank = Make("Plank", hurdleRoot);
  plank->layer = ZRWeapon::kHurdleLayer;
  plank->transform.SetLocalPosition({0, 1, 0});
  plank->AddComponent<engine::BoxCollider>();
  Use(kSniper);
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(hurdle->currentHealth, 90);
  const Node* effect = engine::FindNode("BulletHitGround");
  ASSERT_NE(effect, nullptr) << "the impact effect from the pool";
  // The effect hangs under the plank, so it follows the plank if that moves.
  EXPECT_EQ(effect->parent(), plank);
  EXPECT_LT(Vec3::Distance(effect->transform.position(), sniper().lastHit().point), 1e-4f);

  // Clears the line of fire, because the plank at z = 0 would stop the ray before the drum at z =
  // 2.
  hurdleRoot->SetActive(false);
  Node* barrelRoot = Make("Barrel");
  auto* barrel = barrelRoot->AddComponent<ExplosionBarrel>();
  Node* fire = Make("Fire", barrelRoot);
  barrel->fireEffect = fire;
  barrelRoot->SetActive(false);
  barrelRoot->SetActive(true);  // a barrel switched on puts its fire out
  Node* drum = Make("Drum", barrelRoot);
  drum->layer = ZRWeapon::kHurdleLayer;
  drum->transform.SetLocalPosition({0, 1, 2});
  drum->AddComponent<engine::BoxCollider>();
  ASSERT_FALSE(fire->activeSelf());
  Shoot();
  EXPECT_TRUE(fire->activeSelf());
  // The drum is a 1 m box at z = 2, so its near face, where the fire must be moved to, is at 1.5.
  EXPECT_LT(Vec3::Distance(fire->transform.position(), {0, 1, 1.5f}), 1e-3f);
  EXPECT_LT(Vec3::Distance(fire->transform.forward(), {0, 0, -1}), 1e-3f) << "facing the hit normal";
}

TEST_F(WeaponHits, OtherLayersOnlyGetTheImpactEffect) {
  enemy_->node().SetActive(false);
  Node* wall = Make("Wall");
  wall->transform.SetLocalPosition({0, 1, 5});
  wall->tag = "Metal";
  wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
  Node* hurdleRoot = Make("HurdleOnScenery");
  auto* hurdle = hurdleRoot->AddComponent<ZRHurdleBreaker>();
  // Puts a hurdle above the wall, as above the plank in the test before. The wall keeps its
  // default layer, so the layer alone decides that the hurdle is spared.
  wall->SetParent(hurdleRoot);
  Use(kSniper);
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(hurdle->currentHealth, hurdle->maxHealth) << "only layer 9 reaches a hurdle";
  EXPECT_NE(engine::FindNode("BulletHitMetal"), nullptr);
}

TEST_F(WeaponHits, TheAimReadOutShowsTheDistanceToAZoneAndClearsOtherwise) {
  ZRWeapon& rifle = Use(kRifle);
  TouchInput::SetButtonDown("Zoom");
  Frames(3);
  ASSERT_TRUE(rifle.ZoomedIn);
  EXPECT_TRUE(rifle.isHittingTarget());
  // The camera stands at z = -10 and the zone's face is at -0.5, which is 9.5 m. The ray starts
  // 0.3 m ahead of the camera, leaving 9.2.
  EXPECT_EQ(side_->distanceDetails->text, "9 m") << "9.2 m from the near plane, truncated";
  EXPECT_TRUE(detected_->enabled());
  enemy_->node().SetActive(false);
  Frames(1);
  EXPECT_FALSE(rifle.isHittingTarget());
  EXPECT_EQ(side_->distanceDetails->text, "");
  EXPECT_FALSE(detected_->enabled());
}

TEST_F(WeaponHits, WithOneEnemyLeftALethalShotStartsTheBulletCameraOnlyAboveFiftyInTheDraw) {
  struct Case {
    int draw;
    bool killCam;
  };
  // 50 and 51 lie on either side of the limit, 0 and 99 far out on each side.
  for (const Case c : {Case{50, false}, Case{51, true}, Case{0, false}, Case{99, true}}) {
    SCOPED_TRACE(c.draw);
    // A case that started the bullet camera leaves this raised, and the next hold would then fire
    // nothing.
    MConstants::IslastBullet = false;
    LastEnemyAhead();
    enemy_->killed = false;
    enemy_->frozen = 0;
    enemy_->damage.clear();
    Use(kSniper);
    Frames(1);
    // Queued after the set-up frame, so nothing that runs there can use up the number meant for
    // the shot.
    engine::Random::PushInts({c.draw});
    // Hold() and not Shoot(), because the state has to be read on the release frame, before the
    // bullet camera has had time to fly.
    Hold(1.1);
    EXPECT_EQ(MConstants::IslastBullet, c.killCam);
    EXPECT_EQ(enemy_->frozen, c.killCam ? 1 : 0);
    EXPECT_EQ(enemy_->damage.size(), c.killCam ? 0u : 1u) << "the kill cam deals the kill itself";
    LookAt* cam = engine::FindFirstOfType<LookAt>();
    EXPECT_EQ(cam != nullptr, c.killCam);
    if (c.killCam) {
      EXPECT_EQ(MConstants::LastBulletTarget.Get(), &ZoneOf(*enemy_).node());
      ASSERT_NE(cam->Bullet(), nullptr);
      EXPECT_LT(Vec3::Distance(cam->Bullet()->lastHitPoint, sniper().lastHit().point), 1e-5f);
      EXPECT_LT(Vec3::Distance(cam->transform().position(), camera_->transform().position()), 1e-4f);
      EXPECT_FALSE(sniper().ZoomedIn) << "the zoom closes at once";
      EXPECT_FALSE(hud_->fireBtn->activeSelf());
    }
    DropKillCam();
    // The bullet camera hid the button, and the next case needs it visible to show that it gets
    // hidden again.
    hud_->fireBtn->SetActive(true);
    Frames(1);
    RunTo(releasedAt_, 1.1f);
  }
}

TEST_F(WeaponHits, TheBulletCameraNeverStartsUnlessTheShotKillsTheLastCountedEnemy) {
  struct Case {
    const char* what;
    int toKill;
    float health;
    bool dummy;
    bool environment;
    bool mayShow;
    bool escaping = false;
  };
  // Each row breaks one condition and keeps the others, so that condition alone must hold the
  // camera back. The last member defaults to false, so the first rows can leave it out.
  for (const Case c : {Case{"two left", 2, 100, false, false, true}, Case{"not lethal", 1, 101, false, false, true},
                       Case{"dummy", 1, 100, true, false, true}, Case{"environment", 1, 100, false, true, true},
                       Case{"weapon without it", 1, 100, false, false, false},
                       Case{"escaping boss", 1, 100, false, false, true, true}}) {
    SCOPED_TRACE(c.what);
    LastEnemyAhead();
    hud_->RegisteredEnemyToKill = c.toKill;
    enemy_->currentHealth = c.health;
    enemy_->killed = false;
    enemy_->isDummyAnimal = c.dummy;
    enemy_->isEnvAnimal = c.environment;
    enemy_->escaping = c.escaping;
    enemy_->frozen = 0;
    enemy_->damage.clear();
    Use(kSniper);
    sniper().showLastBullet = c.mayShow;
    Frames(1);
    // 99 would start the camera if the draw decided alone. It may go unused when a condition fails
    // before the draw, so it is cleared after the shot and not left for the next case.
    engine::Random::PushInts({99});
    Shoot();
    engine::Random::ClearInjected();
    EXPECT_FALSE(MConstants::IslastBullet);
    // The shot goes on as an ordinary hit. ShotEnemy records each TakeDamage call whatever
    // escaping says, so that row expects one too.
    EXPECT_EQ(enemy_->damage.size(), 1u);
    EXPECT_EQ(enemy_->frozen, 0);
    EXPECT_EQ(engine::FindFirstOfType<LookAt>(), nullptr);
  }
}

TEST_F(WeaponHits, TheBulletCameraPathCountsNoMissionAndStopsEveryFurtherShot) {
  // Nearer to the camera than the usual enemy. Its head zone doubles the shot to 200 against a
  // health of 100, so the shot is lethal.
  ShotEnemy* head = MakeEnemy("HeadEnemy", {0, 1, -2}, Part::Head);
  enemy_->node().SetActive(false);
  Use(kSniper);
  Frames(1);
  hud_->RegisteredEnemyToKill = 1;
  hud_->LastBulletTemplate = KillCamTemplate();
  engine::Random::PushInts({75});
  Hold(1.1);
  DropKillCam();
  // The flag outlives the camera removed just above, and it is what must block the next shot.
  ASSERT_TRUE(MConstants::IslastBullet);
  EXPECT_TRUE(head->headShot) << "the organ banner still shows at the death";
  // An ordinary head shot counts one here, so 0 shows that this path leaves the mission alone.
  EXPECT_EQ(Missions("HIT_BRAINS"), 0);
  const int bullets = sniper().currentBullets;
  Shoot();
  EXPECT_EQ(sniper().currentBullets, bullets);
  EXPECT_TRUE(head->damage.empty());
}

TEST_F(WeaponHits, WithoutAKillCamTemplateTheLastShotKillsAtOnce) {
  LastEnemyAhead();
  // Undoes part of LastEnemyAhead(), which has just set a template. With a draw of 80 the camera
  // would be chosen, so its absence has to lead back to the ordinary kill, with the flag left
  // down.
  hud_->LastBulletTemplate.Reset();
  Use(kSniper);
  Frames(1);
  engine::Random::PushInts({80});
  Shoot();
  EXPECT_FALSE(MConstants::IslastBullet);
  EXPECT_EQ(enemy_->damage.size(), 1u);
  EXPECT_TRUE(log_.Contains("LastBulletTemplate"));
}

TEST_F(WeaponHits, MachineGunPelletsSpreadInsideTheInaccuracyCone) {
  ZRWeapon& gun = Use(kMachineGun);
  gun.inaccuracy = 5;
  enemy_->currentHealth = 1e9f;
  Node* wall = Make("BackWall");
  wall->transform.SetLocalPosition({0, 1, 30});
  // At 5 degrees a pellet lands at most about 3.4 m from the centre, so a wall 100 m wide catches
  // them all.
  wall->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 1});
  enemy_->node().SetActive(false);
  TouchInput::SetButtonDown("Zoom");
  float widest = 0;
  int shots = 0;
  // 300 frames are 5 s, about 35 bursts after the first second. That is well over the ten required
  // and too few to empty the clip.
  for (int frame = 0; frame < 300; ++frame) {
    const int before = gun.currentBullets;
    Frames(1);
    // Without a new shot lastHit() could still be the previous one, so frames in which the clip
    // did not drop are skipped.
    if (gun.currentBullets == before || !gun.lastHit().collider) continue;
    ++shots;
    const Vec3 p = gun.lastHit().point;
    // The crosshair's line runs at x = 0, y = 1, so this is how far the pellet strayed sideways
    // from it.
    widest = std::max(widest, std::hypot(p.x, p.y - 1));
  }
  ASSERT_GT(shots, 10);
  // A cone of 5 degrees over the 39.2 m from the near plane to the wall's face.
  EXPECT_GT(widest, 0.5f);
  // The extra 0.1 m over the 39.2 leaves room for rounding at the edge of the cone.
  EXPECT_LE(widest, std::tan(5.0f * engine::Deg2Rad) * 39.3f);
}
