/*
 * Checks that a trail records its node's path frame by frame, lets points expire after its time
 * and can be emptied at once.
 */
#include <gtest/gtest.h>

#include "engine/rendering/TrailRenderer.h"
#include "support/EngineFixture.h"

namespace {

class TrailTest : public testing_support::EngineTest {};

TEST_F(TrailTest, TrailsDropPointsOlderThanTheirTimeAndClear) {
  engine::Node* bullet = Make("Bullet");
  auto* trail = bullet->AddComponent<engine::TrailRenderer>();
  trail->time = 0.5f;
  for (int i = 0; i < 30; ++i) {
    bullet->transform.Translate({0, 0, 1});
    Frames(1);
  }
  EXPECT_NEAR(trail->positionCount(), 31, 1) << "one point per frame over half a second";
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), bullet->transform.position());
  // One second is twice the trail's time, so the points from the flight expire and the resting
  // position remains.
  Frames(60);
  EXPECT_EQ(trail->positionCount(), 1) << "standing still, the old points faded";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
