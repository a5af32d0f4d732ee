/*
 * Runs the kit components through simulated time and compares what they report with positions
 * worked out by hand. Components under test are mostly built through Placed, which fills their
 * fields before they wake; Seconds or Frames then lets them update, and the checks read the
 * transform and the component's own state. Case tables reuse one scene, so a node that could
 * disturb a later case is destroyed or switched off at the end of its round. The minimap, marker
 * and outline checks also read static state that all components of the type share, so exact counts
 * depend on what is left alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/Outline.h"
#include "engine/kits/SmoothFollow.h"
#include "engine/kits/SplineFollower.h"
#include "engine/kits/TargetMarker.h"
#include "engine/kits/TrackCart.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Kits : public EngineTest {
 protected:
  // Builds a component on an inactive node, lets `setUp` fill it as a scene would, then wakes it.
  template <typename T, typename F>
  T* Placed(const char* name, F setUp, Node* parent = nullptr) {
    Node* n = Make(name, parent);
    // Switching the node off must come before AddComponent: on an active node the component could
    // wake with default fields, before setUp has filled them.
    n->SetActive(false);
    T* c = n->AddComponent<T>();
    setUp(*c);
    n->SetActive(true);
    return c;
  }
};

// Ten metres along x, so a follower's expected x is simply its percent times 10.
const std::vector<Vec3> Line = {{0, 0, 0}, {10, 0, 0}};

}  // namespace

TEST_F(Kits, ASplineFollowerMovesAtItsSpeedStopsWhenToldAndReportsItsEnds) {
  struct Case {
    SplineFollower::Wrap wrap;
    double seconds;      // at 5 m/s along a 10 m line
    float percent;
    int direction;
    int ends, beginnings;
  };
  // Distance is speed times time, folded into the 10 m line. After 2.5 s the follower has gone
  // 12.5 m: Loop starts over and stands at 2.5 m (0.25), while PingPong has turned and stands at
  // 7.5 m (0.75), heading back. After 4.5 s it has gone 22.5 m, past the end at 10 and the
  // beginning at 20, so it is at 2.5 m going forward with one report of each.
  const Case cases[] = {
      {SplineFollower::Wrap::Once, 1, 0.5f, 1, 0, 0},
      {SplineFollower::Wrap::Once, 4, 1.0f, 1, 1, 0},  // the end is reported once, not every frame after
      {SplineFollower::Wrap::Loop, 2.5, 0.25f, 1, 1, 0},
      {SplineFollower::Wrap::PingPong, 2.5, 0.75f, -1, 1, 0},
      {SplineFollower::Wrap::PingPong, 4.5, 0.25f, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    int ends = 0, beginnings = 0;
    auto* jeep = Placed<SplineFollower>("Jeep", [&](SplineFollower& f) {
      f.spline.points = Line;
      f.spline.type = PathType::Linear;
      f.speed = 5;
      f.wrap = c.wrap;
      f.onEndReached = [&] { ++ends; };
      f.onBeginningReached = [&] { ++beginnings; };
    });
    Seconds(c.seconds);
    EXPECT_NEAR(jeep->percent(), c.percent, 1e-3f);
    EXPECT_NEAR(jeep->transform().position().x, c.percent * 10, 1e-2f);
    EXPECT_EQ(jeep->direction(), c.direction);
    // The follower faces the way it travels, so on the way back it must look left, not along the
    // spline's own direction.
    EXPECT_NEAR(Vec3::Angle(jeep->transform().forward(), c.direction > 0 ? Vec3::Right() : Vec3::Left()), 0, 0.5f);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(beginnings, c.beginnings);
    // The callbacks hold references to this round's counters, so the follower must be gone before
    // those go out of scope.
    host().DestroyNow(&jeep->node());
  }
  // The stop trigger's call: the jeep halts where it is and can go on later.
  auto* jeep = Placed<SplineFollower>("Jeep", [](SplineFollower& f) {
    f.spline.points = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}};
    f.speed = 4;
  });
  Seconds(1);
  Vec3 at = jeep->transform().position();
  // Stop is called by name through the node, not on the component; the follow flag turning false
  // shows that the call arrived.
  EXPECT_EQ(jeep->node().CallMethod("Stop"), 1);
  EXPECT_FALSE(jeep->follow);
  Seconds(1);
  EXPECT_EQ(jeep->transform().position(), at);
  jeep->Resume();
  Seconds(0.5);
  EXPECT_GT(jeep->percent(), 0.1f);
}

TEST_F(Kits, ATrackCartsPositionIsReadAndResetInItsUnits) {
  // Speed and position are both in the case's units. Distance: 10 for 1.5 s is 15 m, one side of
  // 10 and half the next; on the closed track 45 m is one lap of 40 plus 5. Normalized: 0.25 of 40
  // m is the first corner. WayPoints: 1.5 is halfway between points 1 and 2.
  struct Case {
    TrackCart::Units units;
    bool closed;
    float speed;
    double seconds;
    float position;
    Vec3 at;
  };
  // The square track 0,0 -> 10,0 -> 10,10 -> 0,10 (30 m open, 40 m closed).
  const Case cases[] = {
      {TrackCart::Units::Distance, false, 10, 1.5, 15, {10, 0, 5}},
      {TrackCart::Units::Distance, false, 10, 5, 30, {0, 0, 10}},   // held at the end of an open track
      {TrackCart::Units::Distance, true, 10, 4.5, 5, {5, 0, 0}},    // round a closed one
      {TrackCart::Units::Normalized, true, 0.25f, 1, 0.25f, {10, 0, 0}},
      {TrackCart::Units::WayPoints, false, 1, 1.5, 1.5f, {10, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    auto* cart = Placed<TrackCart>("Plane", [&](TrackCart& t) {
      t.track.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
      t.track.type = PathType::Linear;
      t.track.closed = c.closed;
      t.units = c.units;
      t.speed = c.speed;
    });
    Seconds(c.seconds);
    EXPECT_NEAR(cart->position, c.position, 1e-3f);
    EXPECT_LT(Vec3::Distance(cart->transform().position(), c.at), 1e-2f);
    // The last cart is kept for the reset check below; the others are destroyed, so the search by
    // type can find no other cart from this table.
    if (&c != &cases[std::size(cases) - 1]) host().DestroyNow(&cart->node());
  }
  // The air strike's re-enable: position back to 0 starts the track again.
  auto* cart = FindFirstOfType<TrackCart>();
  ASSERT_EQ(cart->units, TrackCart::Units::WayPoints);
  cart->position = 0;
  Frames(1);
  // In WayPoints units one unit is a whole side, here 10 m, so one frame of 1/60 s at speed 1
  // moves the cart about 0.167 m from the start.
  EXPECT_LT(Vec3::Distance(cart->transform().position(), {10 * cart->speed / 60.0f, 0, 0}), 1e-3f);
}

TEST_F(Kits, ATrackLaidInANodesFrameMovesAndTurnsWithThatNode) {
  // A rig put somewhere new for each run carries its track along: the cart goes where the rig points.
  Node* rig = Make("Rig");
  rig->transform.SetPositionAndRotation({100, 50, 0}, Quat::Euler(0, 90, 0));  // facing +x
  auto* cart = Placed<TrackCart>(
      "Plane",
      [&](TrackCart& t) {
        // Points are in the rig's frame. Its 90 degree yaw turns +z into +x, so the last point (0,
        // -10, 20) becomes (20, -10, 0), and with the rig at (100, 50, 0) it lies at (120, 40, 0).
        t.track.points = {{0, 0, 0}, {0, -10, 20}};
        t.track.type = PathType::Linear;
        // With no speed, the cart changes place only when the test sets its position or moves the
        // rig.
        t.speed = 0;
        t.trackSpace = rig;
      },
      rig);
  Frames(1);
  EXPECT_LT(Vec3::Distance(cart->transform().position(), {100, 50, 0}), 1e-4f);
  cart->position = cart->track.Curve().length();
  Frames(1);
  EXPECT_LT(Vec3::Distance(cart->transform().position(), {120, 40, 0}), 1e-3f);
  const Vec3 along = Vec3(20, -10, 0).Normalized();
  EXPECT_LT(Vec3::Distance(cart->transform().forward(), along), 1e-4f) << "it faces along the track as the rig turns it";
  // Only the rig's position changes and its yaw stays, so the cart's unchanged track position now
  // gives (20, -10, 0).
  rig->transform.SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_LT(Vec3::Distance(cart->transform().position(), {20, -10, 0}), 1e-3f);
}

TEST_F(Kits, SmoothFollowSettlesBehindAndAboveItsTargetOnlyWhileEnabled) {
  Node* player = Make("Player");
  player->transform.SetPosition({20, 0, 20});
  player->transform.SetEulerAngles({0, 90, 0});  // facing +x
  auto* drone = Placed<SmoothFollow>("Drone", [](SmoothFollow& f) {
    f.distance = 6;
    f.height = 3;
  });
  Seconds(1);
  EXPECT_EQ(drone->transform().position(), Vec3::Zero()) << "no target, no movement";
  drone->target = player;
  // The follow is gradual, so it gets ten seconds to settle. Behind a player at x = 20 facing +x,
  // a distance of 6 gives x = 14, and the height gives y = 3.
  Seconds(10);
  EXPECT_LT(Vec3::Distance(drone->transform().position(), {14, 3, 20}), 0.05f);
  Vec3 toPlayer = (player->transform.position() - drone->transform().position()).Normalized();
  EXPECT_NEAR(Vec3::Angle(drone->transform().forward(), toPlayer), 0, 0.5f);
  drone->SetEnabled(false);
  // The target jumps far away, so even one update of the disabled component would break the exact
  // comparison below.
  player->transform.SetPosition({50, 0, 50});
  Vec3 held = drone->transform().position();
  Seconds(1);
  EXPECT_EQ(drone->transform().position(), held);
}

TEST_F(Kits, MinimapMarkerAndOutlineStateReadsAsTheGameSetsIt) {
  Node* jeep = Make("Jeep");
  jeep->transform.SetPosition({3, 1, -4});
  auto* icon = Placed<MinimapItem>("Icon", [](MinimapItem& m) { m.icon = "EnemyJeep"; }, jeep);
  // The vehicle finds its icon among its children and hides it when wrecked.
  MinimapItem* found = jeep->GetComponentInChildren<MinimapItem>();
  ASSERT_EQ(found, icon);
  EXPECT_TRUE(icon->visible());
  // The map is seen from above: x and z are kept and the height of 1 is dropped.
  EXPECT_EQ(icon->MapPosition(), (Vec2{3, -4}));
  EXPECT_EQ(MinimapItem::Visible().size(), 1u);
  icon->Hide();
  EXPECT_FALSE(icon->visible());
  EXPECT_TRUE(MinimapItem::Visible().empty());
  // The icon is shown again first, so that its visibility below depends on the parent's active
  // state alone.
  icon->Show();
  jeep->SetActive(false);
  EXPECT_FALSE(icon->visible()) << "an icon of a switched-off object is not drawn";
  jeep->SetActive(true);
  EXPECT_TRUE(icon->visible());

  // Marker: a camera at the origin looking along +z onto a 1000 x 500 screen.
  TargetMarker::SetView(Mat4::Perspective(60, 2, 0.3f, 1000) * Mat4::LookAt({0, 0, 0}, {0, 0, 1}), {1000, 500});
  // A point 10 ahead on the axis lands in the middle of the screen, (500, 250). One 10 behind the
  // camera must be refused although it lies on the same axis, and one 100 aside at depth 10 is
  // about 84 degrees off the axis, far outside the view.
  struct Case {
    Vec3 where;
    bool onScreen;
  };
  for (Case c : {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}, Case{{100, 0, 10}, false}}) {
    SCOPED_TRACE(c.where.x + c.where.z);
    Node* animal = Make("Deer");
    animal->transform.SetPosition(c.where);
    auto* marker = Placed<TargetMarker>("Marker", [&](TargetMarker& m) { m.target = animal; }, animal);
    // The marker needs a frame to work out its screen position from the target's place.
    Frames(1);
    EXPECT_EQ(marker->onScreen(), c.onScreen);
    EXPECT_EQ(marker->visible(), c.onScreen);
    if (c.onScreen) {
      EXPECT_LT(Vec2::Distance(marker->screenPosition(), {500, 250}), 0.5f);
    }
    marker->node().SetActive(false);  // the animal's death hides the marker's object
    EXPECT_FALSE(marker->visible());
  }

  auto* outline = Placed<Outline>("Deer", [](Outline& o) { o.color = Color::Red(); });
  EXPECT_TRUE(outline->shown());
  // The count covers all outlines, so the exact values here hold only while no other outline is
  // shown.
  EXPECT_EQ(Outline::ShownCount(), 1);
  outline->SetEnabled(false);
  EXPECT_FALSE(outline->shown());
  EXPECT_EQ(Outline::ShownCount(), 0);
  outline->SetEnabled(true);
  EXPECT_EQ(outline->color, Color::Red());
  EXPECT_EQ(Outline::ShownCount(), 1);
}
