/*
 * Checks how the player moves between covers: walking a wave's way-points, turning toward a
 * look-at point, taking the cover pose, and blending between crouching and aiming when the zoom
 * changes. A test builds a wave with a path and a cover, loads an enemy and starts the wave, which
 * sets the walker going. The wave's attack starts once the walk, and the turn if there is one, has
 * ended, so the enemy's alert count tells when that happened. Camera, spine and crosshair objects
 * are shared with the walker and are read back to see which pose it chose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WaveFixture.h"
#include "engine/Clock.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"

using engine::Quat;
using engine::Vec3;
using testing_support::TargetDummy;

namespace {

// Keeps the enemy of the wave started by WalkTo; tests that build a further wave hold its enemy
// themselves.
class CoverWalker : public testing_support::WaveTest {
 protected:
  /// A wave whose walk goes through `path` to its cover at `cover`; one enemy far ahead.
  Wave WalkTo(Vec3 cover, std::vector<Vec3> path, const std::function<void(ZRWave&)>& setUp = {}) {
    Wave w = MakeWave("Wave", 0, cover, std::move(path), setUp);
    // The enemy stands 20 units beyond the cover along z, and is loaded before the wave starts.
    enemy_ = Load(*w.wave, ENEMY_AI::GANSTER1, cover + Vec3{0, 0, 20});
    w.wave->StartWave(0);
    return w;
  }
  /// Walks to the cover and waits there until the walk has ended.
  void ArriveInCover() { ASSERT_TRUE(RunUntil([&] { return walker_->currentWave && !walker_->isWalking(); }, 20)); }
  // Distance over the ground, so differences in height between two poses don't count.
  static float Flat(Vec3 a, Vec3 b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

  TargetDummy* enemy_ = nullptr;
};

}  // namespace

TEST_F(CoverWalker, RunsThePointsAndTakesCoverWhereItArrives) {
  Wave w = WalkTo({4, 0, 8}, {{0, 0, 4}, {4, 0, 5}});
  Frames(1);
  EXPECT_TRUE(walker_->isWalking());
  EXPECT_FLOAT_EQ(camTarget_->transform.localPosition().y, walker_->camUpPosition) << "standing while walking";
  EXPECT_EQ(inputs_->move.x, 0) << "no input during the first 0.1 s";
  // Together with the frame above this passes the first 0.1 s, during which the walker feeds no
  // input.
  Seconds(0.15);
  EXPECT_GT(inputs_->move.y, 0) << "fed toward the first point";
  ArriveInCover();
  EXPECT_LT(Vec3::Distance(Where(), w.cover->playerPoint->transform.position()), 1.0f)
      << "without a look-at point the player takes cover where it stands";
  EXPECT_EQ(walker_->currentWaypointIndex, 0);
  EXPECT_EQ(inputs_->move.x, 0);
  EXPECT_EQ(inputs_->move.y, 0);
  EXPECT_FLOAT_EQ(camTarget_->transform.localPosition().y, walker_->camCrouchPosition);
  EXPECT_EQ(enemy_->alerts, 1) << "the wave's attack started";
  EXPECT_EQ(crosshair_->enemy.Get(), enemy_->chestBoneTransform.Get());
}

TEST_F(CoverWalker, WithALookAtPointTurnsAndSnapsOntoTheCoverPose) {
  // The pitch of 12 serves as a signal: when the camera takes it after the walk, the turn has
  // begun.
  Wave w = WalkTo({0, 0, 6}, {{0, 0, 3}}, [&](ZRWave& wave) { wave.CamPicth = 12; });
  w.cover->playerPoint->transform.SetRotation(Quat::Euler(0, 90, 0));
  engine::Node* lookAt = Make("LookAt", &w.cover->node());
  // Seen from the cover at (0, 0, 6) this point lies straight along x, which is yaw 90, the same
  // way the cover's player point faces.
  lookAt->transform.SetPosition({10, 0, 6});
  // Set after the wave has started, but still in time, because the walker uses it when it reaches
  // the end of its walk.
  w.cover->lookAtPoint = lookAt;
  ASSERT_TRUE(RunUntil([&] { return !walker_->isWalking() && follow_->pitch == 12; }, 20)) << "the turn sets the pitch";
  ArriveInCover();
  EXPECT_EQ(enemy_->alerts, 0) << "no attack before the turn ends";
  ASSERT_TRUE(RunUntil([&] { return enemy_->alerts == 1; }, 1));
  EXPECT_LT(Vec3::Distance(Where(), w.cover->playerPoint->transform.position()), 1e-3f);
  EXPECT_LT(Quat::Angle(body_->transform.rotation(), Quat::Euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(follow_->target.Get(), w.cover->covercamPoint.Get()) << "the cover view";
  EXPECT_FALSE(follow_->isMoving);
}

TEST_F(CoverWalker, ANewWalkThatBeginsDuringTheTurnIsNotEndedByIt) {
  Wave first = WalkTo({0, 0, 3}, {}, [](ZRWave& wave) { wave.CamPicth = 12; });
  engine::Node* lookAt = Make("LookAt", &first.cover->node());
  lookAt->transform.SetPosition({10, 0, 3});
  first.cover->lookAtPoint = lookAt;
  ASSERT_TRUE(RunUntil([&] { return follow_->pitch == 12 && !walker_->isWalking(); }, 20));

  // The next wave's walk begins while the player is still turning toward the first look-at point.
  Wave next = MakeWave("NextWave", 0, {0, 0, 14}, {{0, 0, 9}});
  TargetDummy* nextEnemy = Load(*next.wave, ENEMY_AI::GANSTER1, {0, 0, 34});
  walker_->StartMoving(next.path->waypoints, next.wave);
  // Runs past the moment when the first turn would have ended, so a leftover of that turn would
  // have shown itself by now.
  Seconds(FollowWayPoints::kLookAtTurnSeconds + 0.1f);
  EXPECT_TRUE(walker_->isWalking()) << "the old turn does not take cover for the new wave";
  EXPECT_EQ(nextEnemy->alerts, 0);
  // The old turn must not clear or replace the wave either, since the attack at the end of the new
  // walk depends on it.
  EXPECT_EQ(walker_->currentWave.Get(), next.wave);

  ASSERT_TRUE(RunUntil([&] { return !walker_->isWalking(); }, 20));
  EXPECT_LT(Flat(Where(), {0, 0, 9}), 1.0f) << "the new wave's attack starts at the end of its own walk";
  EXPECT_EQ(nextEnemy->alerts, 1);
}

TEST_F(CoverWalker, TheTurnTakesTheShortWayAcross180Degrees) {
  // From yaw 170 to a point at yaw -170, which is the same as 190, the short way is 20 degrees
  // upward. The long way would be 340 degrees down through 0.
  body_->transform.SetRotation(Quat::Euler(0, 170, 0));
  Wave w = MakeWave("Wave", 0, {0, 0, 0}, {});
  Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 20});
  engine::Node* lookAt = Make("LookAt", &w.cover->node());
  lookAt->transform.SetPosition(Quat::Euler(0, -170, 0) * Vec3{0, 0, 10});  // yaw -170 from the player
  w.cover->lookAtPoint = lookAt;
  w.wave->StartWave(0);
  std::vector<float> yaws;
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    // Keeps the frames in which the camera has the wave's pitch, as the turn sets it.
    if (follow_->pitch == w.wave->CamPicth) yaws.push_back(follow_->yaw);
  }
  // Makes sure there are enough samples for the comparison below to mean something; with an empty
  // list the loop would pass without checking anything.
  ASSERT_GE(yaws.size(), 20u);
  for (size_t i = 1; i < yaws.size(); ++i) EXPECT_GE(yaws[i], yaws[i - 1]) << "always turning the same way";
  EXPECT_GE(yaws.front(), 170.0f);
  // The yaw runs on past 180 instead of jumping to -180, which is why it can be compared as a
  // plain number.
  EXPECT_LE(yaws.back(), 190.0f) << "20 degrees through 180, not 340 through 0";
  EXPECT_GT(yaws.back(), 185.0f);
}

TEST_F(CoverWalker, AZoomBlendInterruptedPartWayStartsFromWhereTheRigIs) {
  Wave w = WalkTo({0, 0, 5}, {});
  ArriveInCover();
  const Vec3 crouch = w.cover->playerPoint->transform.position();
  const Vec3 aim = w.cover->aimPosPoint->transform.position();
  // Without a look-at point the player stays where the walk ended, so it is put on the exact
  // crouch point to give the distances below a known start.
  body_->transform.SetPosition(crouch);

  walker_->SetRotation(false);  // zoom in: stand up to aim
  EXPECT_EQ(follow_->target.Get(), w.cover->aimPoint.Get());
  EXPECT_TRUE(follow_->isInAim);
  // Part of the way through the blend; the 0.3 s used further down is long enough to finish one.
  Seconds(0.1);
  const Vec3 partWay = Where();
  EXPECT_GT(Flat(partWay, crouch), 0.05f);
  EXPECT_LT(Flat(partWay, crouch), 0.45f);

  walker_->SetRotation(true);  // zoom out before the blend ended
  Frames(1);
  EXPECT_LT(Flat(Where(), partWay), 0.1f) << "the new blend starts from the pose reached, not from the aim pose";
  Seconds(0.3);
  EXPECT_LT(Flat(Where(), crouch), 0.01f);
  EXPECT_FALSE(ik_->ikSpineactive);
  EXPECT_EQ(follow_->target.Get(), w.cover->covercamPoint.Get());

  walker_->SetRotation(false);
  Seconds(0.3);
  EXPECT_LT(Flat(Where(), aim), 0.01f);
  EXPECT_TRUE(ik_->ikSpineactive) << "a finished zoom-in blend turns the spine toward the aim";
}

TEST_F(CoverWalker, ZoomsChangeNoPoseWhileWalkingOrBetweenWaves) {
  Wave w = WalkTo({0, 0, 8}, {});
  Seconds(0.3);
  ASSERT_TRUE(walker_->isWalking());
  // Turned on by hand, so that the zoom-out has something to reset while the player is still
  // walking.
  ik_->ikSpineactive = true;
  walker_->SetRotation(false);
  EXPECT_NE(follow_->target.Get(), w.cover->aimPoint.Get());
  walker_->SetRotation(true);
  EXPECT_FALSE(ik_->ikSpineactive) << "only the zoom-out's spine reset runs";
  ArriveInCover();

  MConstants::isWaveEnd = true;
  walker_->SetRotation(false);
  EXPECT_NE(follow_->target.Get(), w.cover->aimPoint.Get()) << "a cleared wave ignores the zoom";
}

TEST_F(CoverWalker, AZoomFaultIsLoggedAndReported) {
  WalkTo({0, 0, 3}, {});
  ArriveInCover();
  // Takes away the camera the zoom needs. The fault must end up in the log instead of leaving
  // SetRotation and stopping the test.
  walker_->cameraController.Reset();
  walker_->SetRotation(false);
  EXPECT_TRUE(log_.Contains(" Ex "));
}

TEST_F(CoverWalker, AnEndlessLevelTakesCoverAtOnceUnderItsParent) {
  engine::Node* endless = Make("EndlessParent");
  endless->transform.SetPosition({50, 0, 50});
  MakeManager(3, 0, 0, [&](LevelsManager& manager) {
    manager.Levels[2]->isEndlessMission = true;  // level 3 is played
    manager.Levels[2]->EndlessParent = endless;
  });
  Wave w = MakeWave("Wave", 0, {0, 0, 30}, {{0, 0, 10}});
  TargetDummy* e = Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 40});
  w.wave->StartWave(0);
  Frames(1);
  EXPECT_FALSE(walker_->isWalking());
  EXPECT_EQ(e->alerts, 1);
  // The body hangs in a holder, and it is the holder that moves under the endless parent. Its
  // local position of (0, 1, 0) puts it one unit above that parent, far from the wave's own cover
  // at z = 30.
  EXPECT_EQ(body_->parent()->parent(), endless);
  EXPECT_EQ(body_->parent()->transform.localPosition(), (Vec3{0, 1, 0}));
}
