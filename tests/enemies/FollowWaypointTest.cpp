/*
 * Checks that a follower given a container of points jumps to the first one, travels the path in
 * ten seconds and then starts over.
 */
#include "enemies/followWaypoint.h"

#include <gtest/gtest.h>

#include "enemies/AIWaypointsContainer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

class FollowWaypoint : public testing_support::EngineTest {};

TEST_F(FollowWaypoint, ItLapsThePointsEveryTenSecondsForEverStartingAtTheFirst) {
  auto* container = Make("Path")->AddComponent<AIWaypointsContainer>();
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 0, 10}, Vec3{0, 0, 10}}) {
    engine::Node* point = Make("P", &container->node());
    point->transform.SetPosition(p);
    container->waypoints.emplace_back(point);
  }
  engine::Node* bird = Make("Bird");
  bird->transform.SetPosition({50, 5, 50});
  auto* follow = bird->AddComponent<followWaypoint>();
  follow->wayPoint = container;
  Frames(1);
  EXPECT_EQ(follow->waypointList.size(), 4u);
  EXPECT_LT(Vec3::Distance(bird->transform.position(), {0, 0, 0}), 0.3f) << "moved to the first point";
  // The open path is 30 m long, so at an even pace 5 s cover 15 m: 10 along x, then 5 along z,
  // which is (10, 0, 5).
  Seconds(5);
  EXPECT_LT(Vec3::Distance(bird->transform.position(), {10, 0, 5}), 3.0f) << "half way round the open path";
  Seconds(4.9);
  EXPECT_LT(Vec3::Distance(bird->transform.position(), {0, 0, 10}), 1.0f);
  Seconds(0.2);
  EXPECT_LT(Vec3::Distance(bird->transform.position(), {0, 0, 0}), 1.0f) << "the lap restarts";
  // Three more laps; the farthest corner, (10, 0, 10), is 14.1 m from the origin, inside the 15 m
  // limit.
  Seconds(30);
  EXPECT_LT(bird->transform.position().Magnitude(), 15.0f);
}

}  // namespace
