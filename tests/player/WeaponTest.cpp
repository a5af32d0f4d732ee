// Firing rules of the third-person weapons: hold and release, zoom-out, machine-gun cadence, clip and
// reload, weapon switching and the weapon list's index checks. Input is scripted through the touch
// controls and the clock is stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "player/WeaponTestFixture.h"

using engine::Time;
using engine::TouchInput;
using weapon_test::kMachineGun;
using weapon_test::kRifle;
using weapon_test::kRocket;
using weapon_test::kShotgun;
using weapon_test::kSniper;
using weapon_test::WeaponRig;

namespace {

// The slack in the timing checks: a change can only be seen on a frame, so upper bounds add one or
// two of these to the nominal time.
constexpr float kFrame = 1.0f / 60.0f;

// Counts by clip name and not by source, so pooled sources and one-shots land in one total. The
// fixture names each weapon's clips after the weapon, which keeps their counts apart.
int Plays(engine::Engine& host, const engine::AudioClipRef& clip) {
  return host.System<engine::AudioSystem>().CountPlays(clip->name);
}

}  // namespace

TEST_F(WeaponRig, ASniperReleaseFiresOnlyAfterAHoldOfMoreThanOneSecondAndZoomsOutASecondLater) {
  struct Case {
    double hold;
    size_t shots;
  };
  // The hold without a shot runs first, so both cases begin with a full clip: 0.9 s leaves 50
  // bullets, 1.1 s leaves 49.
  for (const Case c : {Case{0.9, 0}, Case{1.1, 1}}) {
    SCOPED_TRACE(c.hold);
    ZRWeapon& sniper = Use(kSniper);
    Frames(1);
    enemy_->damage.clear();
    Hold(c.hold);
    EXPECT_EQ(enemy_->damage.size(), c.shots);
    EXPECT_EQ(sniper.currentBullets, 50 - static_cast<int>(c.shots));
    EXPECT_TRUE(sniper.ZoomedIn) << "the zoom outlasts the release";
    // Brackets the zoom-out, counted from the frame that saw the button up: still zoomed at 0.95
    // s, closed by 1 s plus two frames.
    RunTo(releasedAt_, 0.95f);
    EXPECT_TRUE(sniper.ZoomedIn);
    RunTo(releasedAt_, 1.0f + 2 * kFrame);
    EXPECT_FALSE(sniper.ZoomedIn);
    EXPECT_FLOAT_EQ(zoom_->targetFieldOfView(), zoom_->maxFOV);
    // A shot takes health and may mark the enemy killed, and a zone on a killed enemy passes no
    // damage on, so both are put back for the next case.
    enemy_->currentHealth = 100;
    enemy_->killed = false;
  }
}

// Hold() returns on the frame that sees the release and no further frame runs before the checks,
// so a one-second delay like the sniper's would fail here.
TEST_F(WeaponRig, TheMachineGunZoomsOutOnTheFirstFrameAfterItsRelease) {
  ZRWeapon& gun = Use(kMachineGun);
  Frames(1);
  Hold(1.5);
  EXPECT_FALSE(gun.ZoomedIn);
  EXPECT_FLOAT_EQ(zoom_->targetFieldOfView(), zoom_->maxFOV);
}

TEST_F(WeaponRig, ThePressZoomsTheCameraToTheWeaponsFieldOfViewAndLayers) {
  ZRWeapon& rifle = Use(kRifle);
  rifle.maxZoom = 25;
  rifle.zoomInLayers = 0x00FF;
  rifle.node().SetActive(false);
  rifle.node().SetActive(true);  // the weapon hands its zoom values over when it is switched on
  TouchInput::SetButtonDown("Zoom");
  Frames(2);
  EXPECT_TRUE(rifle.ZoomedIn);
  EXPECT_FLOAT_EQ(zoom_->targetFieldOfView(), 25);
  EXPECT_EQ(camera_->cullingMask, 0x00FFu);
}

// Holds the button twice: first for two seconds at empty sky, well past the first-second wait,
// then at the enemy, noting the time of each drop in the clip.
TEST_F(WeaponRig, TheMachineGunFiresEveryTenthOfASecondAfterTheFirstSecondOnlyWhileItsAimRayMeetsSomething) {
  ZRWeapon& gun = Use(kMachineGun);
  // Enough health to outlast the whole burst. Once killed, the enemy would stop recording hits,
  // and the count of damage records could no longer match the count of shots.
  enemy_->currentHealth = 1e9f;
  enemy_->node().SetActive(false);  // nothing on the mask within 100 m: empty sky
  TouchInput::SetButtonDown("Zoom");
  Frames(1);
  const float pressed = Time::time();
  RunTo(pressed, 2.0f);
  EXPECT_EQ(gun.currentBullets, 50) << "no shot at empty sky";
  EXPECT_FALSE(gun.isHittingTarget());

  // The second part needs a hold time that starts from zero. The machine gun zooms out as soon as
  // it sees the release, so two frames are enough before the next press.
  TouchInput::SetButtonUp("Zoom");
  Frames(2);
  enemy_->node().SetActive(true);
  TouchInput::SetButtonDown("Zoom");
  Frames(1);
  const float heldFrom = Time::time();
  std::vector<float> shots;
  int bullets = gun.currentBullets;
  while (Time::time() < heldFrom + 2.2f) {
    Frames(1);
    // A shot is recognised by the clip dropping between two frames, so its time is known to within
    // one frame.
    if (gun.currentBullets != bullets) {
      EXPECT_EQ(gun.currentBullets, bullets - 1) << "one pellet per burst";
      shots.push_back(Time::time());
      bullets = gun.currentBullets;
    }
  }
  // The window leaves about 1.2 s after the first second, room for roughly ten bursts, so eight
  // has slack. It must be an ASSERT, since front() on an empty vector is undefined.
  ASSERT_GE(shots.size(), 8u);
  EXPECT_GT(shots.front() - heldFrom, 1.0f);
  EXPECT_LE(shots.front() - heldFrom, 1.0f + kFrame + 1e-4f);
  // Six frames are just 0.1 s, which is not yet more than the interval, so a burst comes on the
  // seventh, about 0.117 s after the last. Hence the strict lower bound and the one-frame upper
  // bound.
  for (size_t i = 1; i < shots.size(); ++i) {
    const float gap = shots[i] - shots[i - 1];
    EXPECT_GT(gap, 0.1f);
    EXPECT_LE(gap, 0.1f + kFrame + 1e-4f);
  }
  EXPECT_EQ(enemy_->damage.size(), shots.size());
  EXPECT_FLOAT_EQ(zoom_->targetFieldOfView(), gun.maxZoom) << "no field-of-view kick for the machine gun";
}

TEST_F(WeaponRig, FiftyShotsEmptyTheClipIntoOneTwoSecondReloadWithTheHandsOffTheGun) {
  ZRWeapon& gun = Use(kMachineGun);
  enemy_->currentHealth = 1e9f;
  TouchInput::SetButtonDown("Zoom");
  int shots = 0;
  int bullets = gun.currentBullets;
  // The predicate also does the counting: it adds any drop in the clip before it reads
  // isReloading, so the shot that empties the clip is included. One second plus 49 gaps of about
  // 0.117 s is some 6.7 s, inside the limit of 10.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (gun.currentBullets < bullets) shots += bullets - gun.currentBullets;
        bullets = gun.currentBullets;
        return gun.isReloading;
      },
      10));
  EXPECT_EQ(shots, 50);
  EXPECT_EQ(gun.currentBullets, 0);
  EXPECT_FALSE(ik_->ikActive);
  EXPECT_EQ(Plays(host(), gun.reloadClip), 1);
  const float emptied = Time::time();

  // Checks the two-second reload from both sides, two frames before its end and one frame after
  // it, with the button held all the while.
  RunTo(emptied, 2.0f - 2 * kFrame);
  EXPECT_TRUE(gun.isReloading) << "no shot while reloading, zoom or not";
  EXPECT_EQ(gun.currentBullets, 0);
  RunTo(emptied, 2.0f + kFrame);
  EXPECT_FALSE(gun.isReloading);
  EXPECT_TRUE(ik_->ikActive);
  Seconds(0.5);
  // Half a second fits four or five bursts of one bullet, so a refilled clip must stand between 40
  // and 50. A gun that stayed silent would still show 50.
  EXPECT_LT(gun.currentBullets, 50) << "the held button fires again with the new clip";
  EXPECT_GT(gun.currentBullets, 40);
}

TEST_F(WeaponRig, ASniperShotThatEmptiesTheClipStillHitsAndTheNextReleaseWithinTwoSecondsDoesNothing) {
  ZRWeapon& sniper = ShootTheLastBulletOfTheSniper();
  // Copied because the next Hold() overwrites releasedAt_, while the reload must be timed from the
  // first release.
  const float emptiedAt = releasedAt_;
  EXPECT_EQ(enemy_->damage.size(), 1u);
  EXPECT_TRUE(sniper.isReloading);
  Hold(0.3);  // still zoomed: the press keeps the old hold time, but the reload blocks the shot
  // Makes sure the second release fell inside the reload. Later than that, a missing shot would
  // prove nothing about the block.
  ASSERT_LT(releasedAt_, emptiedAt + 2.0f);
  EXPECT_EQ(enemy_->damage.size(), 1u);
  RunTo(emptiedAt, 2.0f + kFrame);
  EXPECT_EQ(sniper.currentBullets, 50);
  EXPECT_FALSE(sniper.isReloading);
}

TEST_F(WeaponRig, APelletBurstThatEmptiesTheClipStartsOneReloadAndNeverDrivesTheClipNegative) {
  ZRWeapon& gun = Use(kMachineGun);
  gun.pelletsPerShot = 5;
  Frames(1);
  // Three bullets for a burst of five: the third pellet empties the clip, and the fourth and fifth
  // must neither fire, nor take the clip to -2, nor start a second reload.
  gun.currentBullets = 3;
  enemy_->currentHealth = 1e9f;
  TouchInput::SetButtonDown("Zoom");
  ASSERT_TRUE(RunUntil([&] { return gun.isReloading; }, 3));
  EXPECT_EQ(gun.currentBullets, 0);
  EXPECT_EQ(enemy_->damage.size(), 3u) << "the pellets after the last bullet are not fired";
  EXPECT_EQ(Plays(host(), gun.reloadClip), 1);
  Seconds(2.1);
  EXPECT_FALSE(gun.isReloading);
  // The reload takes 2 s of the 2.1, and the remaining 0.1 s is shorter than the gap between
  // bursts. At most one burst of five fits, so 50 - 5 = 45 is the lowest count.
  EXPECT_GE(gun.currentBullets, 45) << "refilled to 50 once, then firing five pellets a burst";
}

TEST_F(WeaponRig, AWeaponSwitchedOutMidReloadComesBackReadyWithAFullClip) {
  ZRWeapon& sniper = ShootTheLastBulletOfTheSniper();
  ASSERT_TRUE(sniper.isReloading);
  ASSERT_FALSE(ik_->ikActive);

  controller_->SelectWeapon(kShotgun);
  EXPECT_TRUE(ik_->ikActive) << "the dropped reload gives the hands back";
  // One frame is far less than the two-second reload, so the full clip seen below comes from the
  // switch and not from the timer running out.
  Frames(1);
  controller_->SelectWeapon(kSniper);
  EXPECT_FALSE(sniper.isReloading);
  EXPECT_EQ(sniper.currentBullets, 50);
  // A call left pending would finish a reload that was already dropped, in the middle of using the
  // new clip.
  EXPECT_FALSE(sniper.HasPendingCall("OnReloaded"));
  RunTo(releasedAt_, 1.2f);
  Hold(1.1);
  // The first record is the shot that emptied the clip, the second the one from the refilled clip.
  EXPECT_EQ(enemy_->damage.size(), 2u) << "fires again at once";
}

TEST_F(WeaponRig, SwitchingWeaponsWhileZoomedClosesTheZoom) {
  ZRWeapon& rifle = Use(kRifle);
  TouchInput::SetButtonDown("Zoom");
  Frames(10);
  ASSERT_TRUE(rifle.ZoomedIn);
  controller_->SelectWeapon(kShotgun);
  // No frame runs between the switch and these checks, so SelectWeapon itself has to close the
  // zoom and hide the model.
  EXPECT_FALSE(rifle.ZoomedIn);
  EXPECT_FLOAT_EQ(zoom_->targetFieldOfView(), zoom_->maxFOV);
  EXPECT_FALSE(rifle.weaponObject->activeSelf());
  // The button has been down since before the switch. These frames give the shotgun the chance to
  // mistake the held state for a press.
  Frames(5);
  EXPECT_FALSE(Weapon(kShotgun).ZoomedIn) << "a held button is not a new press";
}

TEST_F(WeaponRig, NoShotAndNoBulletWhileTheLevelIsOverOrTheLastBulletFlies) {
  // Pointers to the two static flags let the same steps run against each. The checks are EXPECTs,
  // so a failure does not return early and leave a flag raised.
  for (bool* flag : {&MConstants::isGameOver, &MConstants::IslastBullet}) {
    ZRWeapon& launcher = Use(kRocket);
    Frames(1);
    *flag = true;
    Hold(1.1);
    EXPECT_EQ(launcher.currentBullets, 50);
    EXPECT_TRUE(launcher.rocketObject->activeSelf()) << "the rocket stays on the launcher";
    // The fixture adds the rocket as the last pool template, so back() is its list. It holds three
    // when none is in use.
    EXPECT_EQ(pool_->pooledObjects.back().size(), 3u) << "no rocket taken from the pool";
    *flag = false;
    RunTo(releasedAt_, 1.1f);
  }
}

TEST_F(WeaponRig, AfterAMissTheRocketAndTheTracerFlyAlongTheShotRayNotAtTheWorldOrigin) {
  const auto facing = [](const engine::Node& n, engine::Vec3 toward) {
    // Compares unit vectors, where a distance of 1e-4 is an angle of about 0.006 degrees.
    return engine::Vec3::Distance(n.transform.forward(), (toward - n.transform.position()).Normalized()) < 1e-4f;
  };
  enemy_->node().SetActive(false);
  // Can be taken before the zoom: the crosshair sits on the screen's centre, and the ray through
  // the centre does not turn when the field of view changes.
  const engine::Ray ray = camera_->ScreenPointToRay(crosshairController_->CrosshairScreenPoint());
  ZRWeapon& launcher = Use(kRocket);
  Frames(1);
  Hold(1.1);
  ASSERT_EQ(pool_->pooledObjects.back().size(), 2u) << "one rocket left the pool";
  const engine::Node* rocket = engine::FindNode("TestRocket");
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(launcher.lastHit().collider, nullptr);
  // With no collider hit, the aim point is the spot 100 m along the shot ray, and the rocket must
  // face that spot.
  EXPECT_LT(engine::Vec3::Distance(launcher.lastAimPoint(), ray.GetPoint(100)), 1e-3f);
  EXPECT_TRUE(facing(*rocket, ray.GetPoint(100)));
  EXPECT_FALSE(launcher.rocketObject->activeSelf());
  RunTo(releasedAt_, 1.1f);
  EXPECT_TRUE(launcher.rocketObject->activeSelf()) << "back on the launcher with the zoom-out";

  // The aim test meets the enemy ahead while a spread of almost 90 degrees sends every pellet wide.
  enemy_->node().SetActive(true);
  ZRWeapon& gun = Use(kMachineGun);
  gun.inaccuracy = 89.9f;
  TouchInput::SetButtonDown("Zoom");
  ASSERT_TRUE(RunUntil([&] { return gun.currentBullets < 50; }, 2));
  EXPECT_TRUE(enemy_->damage.empty());
  EXPECT_EQ(gun.lastHit().collider, nullptr);
  const engine::Node* tracer = engine::FindNode("TestTracer");
  ASSERT_NE(tracer, nullptr);
  EXPECT_TRUE(facing(*tracer, gun.lastAimPoint()));
  // The camera is about 10 m from the origin, so a point 100 m along any ray from it lies some 90
  // m out. The limit of 50 tells that clearly from a zero vector.
  EXPECT_GT(gun.lastAimPoint().Magnitude(), 50) << "not the empty record's origin";
}

TEST_F(WeaponRig, TheReleaseHintShowsOnlyInTheFirstCampaignLevelAndOncePerZoom) {
  struct Case {
    int level;
    MConstants::GAME_MODES mode;
    bool shown;
  };
  // The second and third cases each change one condition of the first, the level or the mode, so
  // each must be enough to keep the hint hidden.
  for (const Case c : {Case{1, MConstants::GAME_MODES::MODE1, true}, Case{2, MConstants::GAME_MODES::MODE1, false},
                       Case{1, MConstants::GAME_MODES::DINO_MODE, false}}) {
    SCOPED_TRACE(c.level);
    MConstants::CurrentLevelNumber = c.level;
    MConstants::CurrentGameMode = c.mode;
    Use(kSniper);
    Frames(1);
    // Switched off by hand, so a hint left from the case before cannot pass for a new one.
    releaseHint_->SetActive(false);
    TouchInput::SetButtonDown("Zoom");
    Frames(1);
    const float pressed = Time::time();
    RunTo(pressed, 0.95f);
    EXPECT_FALSE(releaseHint_->activeSelf());
    RunTo(pressed, 1.05f);
    EXPECT_EQ(releaseHint_->activeSelf(), c.shown);
    TouchInput::SetButtonUp("Zoom");
    // About 1.17 s, longer than the sniper's one-second zoom-out, so the next case starts a new
    // zoom with a new hold time.
    Frames(70);
  }
}

TEST_F(WeaponRig, FireSoundsReuseIdleSourcesAndAddOneOnlyWhenAllArePlaying) {
  ZRWeapon& gun = Use(kMachineGun);
  enemy_->currentHealth = 1e9f;
  TouchInput::SetButtonDown("Zoom");
  // A fire clip of 0.5 s and a burst every ~0.117 s: five sources are playing at once, then reused.
  Seconds(3.0);
  // With bursts at 0, 0.117, 0.233, 0.35 and 0.467 s the first clip is still playing. It ends at
  // 0.5 s, so the sixth burst, at 0.583 s, finds that source idle.
  EXPECT_EQ(gun.audioPool.size(), 5u);
  for (const auto& source : gun.audioPool) {
    EXPECT_FLOAT_EQ(source->spatialBlend, 0);
    EXPECT_GE(source->pitch(), 0.95f);
    EXPECT_LE(source->pitch(), 1.05f);
    EXPECT_GE(source->volume, 0.9f);
    EXPECT_LE(source->volume, 1.0f);
  }
  // Three seconds give about 18 bursts, well short of a clip, so no reload refills the count and
  // 50 minus the rest is the number of bullets fired.
  EXPECT_EQ(Plays(host(), gun.bulletFireClip), 2 * (50 - gun.currentBullets)) << "pooled and one-shot, per ray";
}

TEST_F(WeaponRig, InSlowMotionFireSoundsStillEndInRealTimeSoTheirSourcesAreReused) {
  ZRWeapon& gun = Use(kMachineGun);
  enemy_->currentHealth = 1e9f;
  TouchInput::SetButtonDown("Zoom");
  ASSERT_TRUE(RunUntil([&] { return gun.currentBullets < 50; }, 3));
  // A burst every ~0.117 s of game time is one every ~2.3 real seconds at 0.05; a 0.5 s clip is long over.
  Time::SetTimeScale(0.05f);
  const int before = gun.currentBullets;
  // Twelve real seconds at 0.05 are 0.6 s of game time, enough for about five bursts, so at least
  // four must show.
  Seconds(12);
  EXPECT_LE(gun.currentBullets, before - 4) << "the gun kept firing";
  // Measured in game time, the 0.5 s clip would seem busy for ten real seconds, across several
  // bursts, and the pool would grow.
  EXPECT_EQ(gun.audioPool.size(), 1u);
}

TEST_F(WeaponRig, TheControllerStartsOnTheRecordsPrimaryGunAndOnTheMachineGunInAMachineGunLevel) {
  EXPECT_EQ(controller_->currentWeaponIndex, kRifle);
  EXPECT_EQ(controller_->currentWeapon.Get(), &Weapon(kRifle));
  EXPECT_TRUE(Weapon(kRifle).node().activeSelf());
  EXPECT_FALSE(Weapon(kSniper).node().activeSelf());
  EXPECT_TRUE(Weapon(kRifle).weaponObject->activeSelf());

  // Another gun equipped in the armory is the one in hand in the next rig.
  auto secondRig = [&](const char* name) {
    engine::Node* rig = Make(name);
    // Kept off until its fields are set, so the controller starts up with its list and machine-gun
    // index in place.
    rig->SetActive(false);
    auto* controller = rig->AddComponent<WeaponController>();
    controller->WeaponList = controller_->WeaponList;
    controller->machineGunIndex = kMachineGun;
    rig->SetActive(true);
    Frames(1);
    return controller;
  };
  PlayerDataController::Instance->playerData.CurrentSelectedPrimaryGun = kSniper;
  EXPECT_EQ(secondRig("SniperRig")->currentWeaponIndex, kSniper);

  LevelsManager* levels = MakeManager(1);
  levels->currentLevel = levels->Levels[0];
  // The record still names the sniper, so the machine gun can only come from this flag. It is set
  // before the rig is built because the choice is made at start-up.
  levels->Levels[0]->isMachineGunLevel = true;
  EXPECT_EQ(secondRig("MachineGunRig")->currentWeaponIndex, kMachineGun);
}

TEST_F(WeaponRig, SelectingAWeaponHandsItsCrosshairToTheController) {
  engine::Node* sniperCross = Make("SniperCrosshair");
  // The fixture gives all five weapons the same crosshair, so without one of its own for the
  // sniper the handover could not be seen.
  Weapon(kSniper).crosshair = &engine::UiRect::Of(*sniperCross);
  controller_->SelectWeapon(kSniper);
  EXPECT_EQ(crosshairController_->crosshair.Get(), Weapon(kSniper).crosshair.Get());
  EXPECT_TRUE(crosshairController_->isSniper);
  controller_->SelectWeapon(kShotgun);
  EXPECT_EQ(crosshairController_->crosshair.Get(), crosshair_);
  EXPECT_FALSE(crosshairController_->isSniper);
  EXPECT_FALSE(sniperCross->activeSelf()) << "the old weapon's crosshair goes with it";
}

TEST_F(WeaponRig, IndexesOutsideTheListAreLoggedAndKeepTheCurrentWeapon) {
  controller_->WeaponList.push_back({});  // an empty entry at 5
  // Five weapons and the empty entry make a size of 6: -1 lies below the list, 5 is inside it but
  // empty, 6 is the first index past the end and 99 is far beyond.
  for (int32_t bad : {-1, 5, 6, 99}) {
    SCOPED_TRACE(bad);
    log_.Clear();
    controller_->SelectWeapon(bad);
    EXPECT_EQ(controller_->currentWeaponIndex, kRifle);
    EXPECT_TRUE(Weapon(kRifle).node().activeSelf());
    EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 1);
  }

  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  // The same check, reached through the player's record: 42 is logged with its number and the
  // rifle stays. A valid value afterwards shows that the refusal leaves the controller working.
  record.CurrentSelectedPrimaryGun = 42;
  log_.Clear();
  controller_->SelectPrimaryWeapon();
  EXPECT_EQ(controller_->currentWeaponIndex, kRifle);
  EXPECT_TRUE(log_.Contains("primary gun 42"));
  record.CurrentSelectedPrimaryGun = kSniper;
  controller_->SelectPrimaryWeapon();
  EXPECT_EQ(controller_->currentWeaponIndex, kSniper);
  EXPECT_TRUE(Weapon(kSniper).node().activeSelf());
}
