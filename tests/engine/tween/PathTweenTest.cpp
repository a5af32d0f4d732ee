/*
 * Checks tweens that carry a node along way points, and then the PathCurve geometry by itself. A
 * path begins at the node's current position, which callbacks report as index 0, so the listed
 * points count from 1. The tests step the fixture's clock and compare positions, facing, indices
 * and times. Callbacks capture locals by reference, so a tween has to finish or be killed before
 * those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class PathTweens : public EngineTest {};

// One way point callback. Expected times count from the start of the tween, while recorded ones
// hold the host clock and have the start subtracted when compared.
struct Reached {
  int index;
  double time;
};

// From the origin: +x, then +z, then back along -x; each leg 1 m.
const std::vector<Vec3> Square = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

constexpr double Frame = 1.0 / 60.0;

}  // namespace

TEST_F(PathTweens, WayPointIndicesRunFromZeroOncePerPointInEveryLoop) {
  struct Case {
    const char* name;
    bool closed;
    LoopType loopType;
    float duration;  // one metre per second on the straight square
    std::vector<Reached> expected;
  };
  // On an open path the last point and the next loop's 0 fall in the same moment, both at 3 s. A
  // closed path has a fourth leg home, so 3 comes at 3 s and 0 at 4 s. With yoyo the closed path
  // turns round at its start at 4 s without a report, then passes point 3 again at 5 s.
  const Case cases[] = {
      {"open, restart", false, LoopType::Restart, 3,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 3}, {1, 4}, {2, 5}, {3, 6}}},
      {"closed, restart: the way home is the next loop's 0", true, LoopType::Restart, 4,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}},
      {"open, yoyo", false, LoopType::Yoyo, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}}},
      {"closed, yoyo", true, LoopType::Yoyo, 4,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 5}, {2, 6}, {1, 7}, {0, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Make("walker");
    std::vector<Reached> got;
    Tween t = Tween::Path(n, Square, c.duration, {.type = PathType::Linear, .closed = c.closed})
                  .SetEase(Ease::Linear)
                  .SetLoops(2, c.loopType)
                  .OnWaypointChange([&](int i) { got.push_back({i, host().clock().time}); });
    double start = host().clock().time;
    // Runs one second past the second loop, so a callback that came too many times would show in
    // the size check.
    Seconds(2 * c.duration + 1);
    EXPECT_FALSE(t.IsActive());
    // Stops here on a mismatch, because the loop below indexes both lists by the same k.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(got[k].index, c.expected[k].index);
      // Reported in the first frame at or after the moment the point is reached.
      double at = got[k].time - start;
      // The small margin absorbs rounding in the summed frame times.
      EXPECT_GE(at, c.expected[k].time - 1e-6);
      EXPECT_LT(at, c.expected[k].time + Frame + 1e-6);
    }
  }
}

TEST_F(PathTweens, CurvedPathsReportTheSameIndicesAndEndLoopsWhereTheyBegan) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    Node* n = Make("animal");
    // Starting away from the origin shows that the path begins where the node stands.
    n->transform.SetPosition({5, 0, 5});
    std::vector<int> got;
    std::vector<Vec3> at;
    Tween::Path(n, {{8, 0, 5}, {8, 1, 9}, {5, 0, 9}}, 3,
                {.type = PathType::CatmullRom, .closed = closed, .resolution = 10, .lookAhead = 0.01f})
        .SetEase(Ease::Linear)
        .SetLoops(2)
        .OnWaypointChange([&](int i) {
          got.push_back(i);
          at.push_back(n->transform.position());
        });
    Seconds(7);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    // An open path ends its last loop on its final point, while a closed one comes back to its
    // start.
    EXPECT_EQ(n->transform.position(), closed ? (Vec3{5, 0, 5}) : (Vec3{5, 0, 9}));
    for (size_t k = 0; k < at.size(); ++k) {
      // Within one frame's travel of the way point named.
      const Vec3 points[] = {{5, 0, 5}, {8, 0, 5}, {8, 1, 9}, {5, 0, 9}};
      // The straight legs of the closed path add up to about 11.1 m in 3 s, or 0.06 m a frame, so
      // 0.35 leaves room for the longer curve.
      EXPECT_LT(Vec3::Distance(at[k], points[got[k]]), 0.35f) << k;
    }
  }
}

TEST_F(PathTweens, ATimeScaleChangedMidPathAppliesFromThatMomentOn) {
  struct Case {
    float scale;
    float xAfter;       // metres along the 10 m line 2 s after the change
    double wayPointAt;  // when the 5 m way point is reached
  };
  // At scale 3 the first 2 s cover 2 m and the next 2 s cover 6 m, so x is 8; the 5 m point lies 3
  // m past the change and is reached one second after it, at 3 s. At scale 0.5 those 3 m take 6 s,
  // giving 8 s. At scale 0 the point is not reached, which -1 marks.
  for (Case c : {Case{3, 8, 3}, Case{0.5f, 3, 8}, Case{0, 2, -1}, Case{1, 4, 5}}) {
    SCOPED_TRACE(c.scale);
    Node* n = Make("animal");
    double reached = -1;
    double start = host().clock().time;
    Tween t = Tween::Path(n, {{5, 0, 0}, {10, 0, 0}}, 10).SetEase(Ease::Linear).OnWaypointChange([&](int i) {
      // Index 0 is the starting position, so the point at 5 m is index 1.
      if (i == 1) reached = host().clock().time - start;
    });
    Seconds(2);
    EXPECT_NEAR(n->transform.position().x, 2, 1e-4f);
    t.SetTimeScale(c.scale);
    EXPECT_EQ(t.timeScale(), c.scale);
    Seconds(2);
    EXPECT_NEAR(n->transform.position().x, c.xAfter, 1e-4f);
    Seconds(6);
    if (c.wayPointAt < 0) {
      EXPECT_EQ(reached, -1);
    } else {
      EXPECT_NEAR(reached, c.wayPointAt, Frame + 1e-6);
    }
    // At scale 0 or 0.5 the tween is still under way here, and its callback refers to locals of
    // this round.
    t.Kill();
  }
}

TEST_F(PathTweens, LookAheadFacesTheWayOfTravel) {
  Node* n = Make("jeep");
  Tween::Path(n, Square, 4, {.closed = true, .lookAhead = 0.01f}).SetEase(Ease::Linear);
  // The closed square is 4 m in 4 s. The checks fall in the middle of a leg, at 0.5, 1.5 and 2.5
  // s, where the direction is not in doubt as it would be at a corner.
  Seconds(0.5);
  EXPECT_NEAR(Vec3::Angle(n->transform.forward(), Vec3::Right()), 0, 0.5f);
  Seconds(1.0);
  EXPECT_NEAR(Vec3::Angle(n->transform.forward(), Vec3::Forward()), 0, 0.5f);
  Seconds(1.0);
  EXPECT_NEAR(Vec3::Angle(n->transform.forward(), Vec3::Left()), 0, 0.5f);

  // Top-down ignores the climb; full 3D pitches up with it.
  Node* flat = Make("flat");
  Node* full = Make("full");
  Tween::Path(flat, {{0, 5, 10}}, 2, {.mode = PathMode::TopDown2D, .lookAhead = 0});
  Tween::Path(full, {{0, 5, 10}}, 2, {.mode = PathMode::Full3D, .lookAhead = 0});
  Seconds(1);
  EXPECT_NEAR(flat->transform.forward().y, 0, 1e-5f);
  // The path climbs 5 over 10 forward, so its unit direction has y = 5 / sqrt(125), about 0.447.
  EXPECT_GT(full->transform.forward().y, 0.4f);
  // Without look-ahead the rotation is left alone.
  Node* still = Make("still");
  Tween::Path(still, Square, 3);
  Seconds(1);
  EXPECT_EQ(still->transform.rotation(), Quat::Identity());
}

TEST_F(PathTweens, AWayPointCallbackMayKillItsPathAndStartANewOne) {
  // As a hunted animal does when an alert turns into an attack run at a way point.
  Node* n = Make("animal");
  std::vector<std::string> got;
  // Both handles are declared before the tweens are made, because the callback kills one and
  // assigns the other through references.
  Tween walk, attack;
  walk = Tween::Path(n, Square, 3, {.closed = true}).SetEase(Ease::Linear).SetLoops(-1).OnWaypointChange([&](int i) {
    got.push_back("walk " + std::to_string(i));
    if (i == 2) {
      walk.Kill();
      attack = Tween::Path(n, {{3, 0, 3}}, 1).SetEase(Ease::Linear).OnWaypointChange([&](int j) {
        got.push_back("attack " + std::to_string(j));
      });
    }
  });
  Seconds(4);
  // The walk would loop without end, so the missing "walk 3" proves the kill. "attack 0" is the
  // new path's own start, at the spot where the walk broke off.
  EXPECT_EQ(got, (std::vector<std::string>{"walk 0", "walk 1", "walk 2", "attack 0", "attack 1"}));
  EXPECT_FALSE(walk.IsActive());
  EXPECT_EQ(n->transform.position(), (Vec3{3, 0, 3}));
}

TEST_F(PathTweens, LocalPathsMoveInTheParentsSpace) {
  Node* parent = Make("truck");
  parent->transform.SetPosition({100, 0, 0});
  Node* n = Make("rider", parent);
  Tween::Path(n, {{0, 0, 2}}, 1, {.local = true}).SetEase(Ease::Linear);
  Seconds(1);
  EXPECT_EQ(n->transform.localPosition(), (Vec3{0, 0, 2}));
  // The parent is moved but not turned, so its 100 on x is simply added to the local end point.
  EXPECT_EQ(n->transform.position(), (Vec3{100, 0, 2}));
}

// A plain TEST is enough here, as PathCurve works without an engine host.
TEST(PathCurves, PassThroughTheirPointsAndMeasureTheirLength) {
  struct Case {
    PathType type;
    bool closed;
    std::vector<Vec3> points;
    float length;  // < 0: only check it exceeds the straight length
  };
  const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // The last case is a single point with no length, yet each lookup below still has to return that
  // point.
  const Case cases[] = {
      {PathType::Linear, false, square, 3},
      {PathType::Linear, true, square, 4},
      {PathType::CatmullRom, false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},  // straight stays straight
      {PathType::CatmullRom, true, square, -1},
      {PathType::Linear, false, {{2, 2, 2}}, 0},
  };
  for (const Case& c : cases) {
    PathCurve curve(c.points, c.type, c.closed, 20);
    if (c.length >= 0) {
      EXPECT_NEAR(curve.length(), c.length, 1e-4f);
    } else {
      // A curve through the corners is longer than the straight 4 m outline. The upper bound
      // catches one that swings too far out between them.
      EXPECT_GT(curve.length(), 4.0f);
      EXPECT_LT(curve.length(), 4.0f * 1.3f);
    }
    for (size_t i = 0; i < c.points.size(); ++i) {
      // Goes from index to distance along the curve and back to a position, so an error in either
      // step shows as a missed way point.
      EXPECT_EQ(curve.PointAtDistance(curve.WayPointDistance(i)), c.points[i]) << i;
    }
    EXPECT_EQ(curve.PointAt(0), c.points.front());
    EXPECT_EQ(curve.PointAt(1), c.closed ? c.points.front() : c.points.back());
    EXPECT_EQ(curve.PointAt(-0.5f), c.closed ? curve.PointAt(0.5f) : c.points.front()) << "clamped or wrapped";
  }
  PathCurve empty;
  // A curve without points answers with zero vectors.
  EXPECT_EQ(empty.PointAt(0.3f), Vec3::Zero());
  EXPECT_EQ(empty.DirectionAtDistance(1), Vec3::Zero());
}
