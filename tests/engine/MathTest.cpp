/*
 * Checks the engine's vectors, rotations, matrices and scalar helpers against values that can be
 * worked out by hand. The tests need no running engine and share no state. Two helpers compare
 * points by distance and rotations by angle and print both values on failure. Many checks sit at
 * the edges: zero vectors, parallel directions, a matrix with no inverse, half-way rounding,
 * numbers too large for an int. The smoothing tests feed a value and its velocity back in frame
 * after frame, as a caller would.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  // The tolerance is an absolute distance. A NaN in either vector makes the comparison false, so
  // it counts as a failure.
  if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

::testing::AssertionResult SameRotation(Quat a, Quat b, float tolDegrees = 0.01f) {
  // Compares the angle between the two and not their four components, since q and -q stand for the
  // same rotation.
  if (Quat::Angle(a, b) <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b << " (" << Quat::Angle(a, b) << " deg)";
}

}  // namespace

TEST(Vectors, CompareApproximatelyAndNormaliseTinyVectorsToZero) {
  // A difference of about 1e-6 counts as equal and one of about 1e-4 does not, so EXPECT_EQ on
  // vectors in the tests below allows for small rounding errors.
  EXPECT_EQ(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f));
  EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f));
  EXPECT_EQ(Vec3(1e-6f, 0, 0).Normalized(), Vec3::Zero());
  EXPECT_FLOAT_EQ(Vec3(3, 0, 4).Normalized().Magnitude(), 1.0f);
  EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());  // left-handed
}

TEST(Vectors, MeasureAnglesProjectAndMoveWithoutOvershoot) {
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f);
  // A zero vector has no direction; the angle is defined as 0 so that no NaN comes out.
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward(), Vec3::Zero()), 0.0f);
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f);
  // The target vector need not have unit length: the dot product 30 over the squared length 100
  // gives 0.3, and 0.3 times 10 is 3.
  EXPECT_EQ(Vec3::Project(Vec3(2, 3, 4), Vec3(0, 10, 0)), Vec3(0, 3, 0));
  EXPECT_EQ(Vec3::ProjectOnPlane(Vec3(2, 3, 4), Vec3::Up()), Vec3(2, 0, 4));
  EXPECT_EQ(Vec3::Project(Vec3(2, 3, 4), Vec3::Zero()), Vec3::Zero());
  // A step of 3 towards a point 10 away gives 3; towards a point 1 away it ends on the point.
  EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
  // Lerp holds t to at most 1, so 2 gives the end point; the unclamped form goes on to twice the
  // way.
  EXPECT_EQ(Vec3::Lerp(Vec3::Zero(), Vec3::One(), 2.0f), Vec3::One());
  EXPECT_EQ(Vec3::LerpUnclamped(Vec3::Zero(), Vec3::One(), 2.0f), Vec3(2, 2, 2));
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(0, 0, 10), 2), Vec3(0, 0, 2));
  // The part along the normal is turned round and the rest kept: (1, -1, 0) less twice (0, -1, 0)
  // is (1, 1, 0).
  EXPECT_EQ(Vec3::Reflect(Vec3(1, -1, 0), Vec3::Up()), Vec3(1, 1, 0));
  EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90.0f);
}

TEST(Rotations, ApplyEulerAnglesZThenXThenY) {
  EXPECT_TRUE(Near(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()));
  // A positive pitch turns the view downwards, which the checks below build on.
  EXPECT_TRUE(Near(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down()));
  EXPECT_TRUE(Near(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up()));
  // Pitch first, then yaw: looking down stays looking down whatever the yaw.
  EXPECT_TRUE(Near(Quat::Euler(90, 90, 0) * Vec3::Forward(), Vec3::Down()));
  // The pitch first takes Up to Forward, then the yaw takes Forward to Right. The other order
  // would leave it at Forward.
  EXPECT_TRUE(Near(Quat::Euler(90, 90, 0) * Vec3::Up(), Vec3::Right()));
  // Roll before pitch: the roll turns Right into Up, then the pitch turns Up toward Forward.
  EXPECT_TRUE(Near(Quat::Euler(90, 0, 90) * Vec3::Right(), Vec3::Forward()));
  // A product of rotations applies its right-hand factor first, so this reads roll, then pitch,
  // then yaw.
  EXPECT_TRUE(SameRotation(Quat::Euler(10, 20, 30),
                           Quat::AngleAxis(20, Vec3::Up()) * Quat::AngleAxis(10, Vec3::Right()) *
                               Quat::AngleAxis(30, Vec3::Forward())));
}

TEST(Rotations, ReadBackEulerAnglesInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 0, 0}, {45, 0, 0}, {0, 359, 0}};
  // Several sets of angles can describe one rotation, so the angles read back are turned into a
  // rotation again and compared as such. Just their range is checked directly, and 360 itself must
  // come back as 0.
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Vec3 back = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << e;
      EXPECT_LT(back[i], 360.0f) << e;
    }
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q)) << e << " -> " << back;
  }
  EXPECT_TRUE(Near(Quat::Euler(-10, -20, -30).EulerAngles(), Vec3(350, 340, 330), 1e-3f));
  // Straight down: yaw and roll share an axis; the result must still be the same rotation.
  Quat down = Quat::Euler(90, 30, 40);
  // With the pitch at 90 degrees the yaw of 30 and the roll of 40 cannot be told apart, so they
  // are not checked one by one; the pitch still can be.
  EXPECT_TRUE(SameRotation(Quat::Euler(down.EulerAngles()), down));
  EXPECT_NEAR(down.EulerAngles().x, 90.0f, 1e-2f);
}

TEST(Rotations, LookAlongADirectionAndTurnBetweenDirections) {
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
  // Turning Forward keeps its length of 1, so the direction has to be normalised for the
  // comparison by distance to hold.
  Vec3 dir = Vec3(1, 2, 3).Normalized();
  Quat look = Quat::LookRotation(dir, Vec3::Up());
  EXPECT_TRUE(Near(look * Vec3::Forward(), dir));
  EXPECT_NEAR(Vec3::Dot(look * Vec3::Right(), Vec3::Up()), 0.0f, 1e-5f);  // no roll
  // The direction is parallel to the up vector, so their cross product is zero and gives no
  // sideways axis. The result must still face the right way.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));  // forward along up
  EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), dir) * Vec3::Forward(), dir));
  // For opposite directions any axis at right angles will do, so the test looks at where Forward
  // ends up and not at the rotation itself.
  EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Forward(), Vec3::Back()));
}

TEST(Rotations, InterpolateAndRotateTowardsAlongTheShortArc) {
  Quat a = Quat::Identity();
  Quat b = Quat::AngleAxis(90, Vec3::Up());
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
  // Slerp stops at b for t = 2, while the unclamped form goes on to twice 90 degrees.
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::AngleAxis(180, Vec3::Up())));
  EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
  // -b is the same rotation; interpolation must not take the long way round.
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, Quat(-b.x, -b.y, -b.z, -b.w), 0.5f), Quat::AngleAxis(45, Vec3::Up())));
  EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
  // The limit is in degrees: 30 of the 90 are covered, and a limit of 120 ends at b instead of
  // passing it.
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 30), Quat::AngleAxis(30, Vec3::Up())));
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 120), b));
  EXPECT_TRUE(SameRotation(Quat::Inverse(b) * b, Quat::Identity()));
}

TEST(Matrices, ComposeTransformsAndInvertThem) {
  Mat4 m = Mat4::TRS(Vec3(1, 2, 3), Quat::Euler(10, 40, 70), Vec3(2, 3, 0.5f));
  Vec3 p(4, -5, 6);
  // The order is scale, then rotate, then translate; the uneven scale would show a change of
  // order.
  EXPECT_TRUE(Near(m.MultiplyPoint(p), Vec3(1, 2, 3) + Quat::Euler(10, 40, 70) * Vec3::Scale(p, Vec3(2, 3, 0.5f))));
  // A direction is scaled and rotated but not translated, so the offset (1, 2, 3) plays no part.
  EXPECT_TRUE(Near(m.MultiplyVector(Vec3::Forward()), Quat::Euler(10, 40, 70) * Vec3(0, 0, 0.5f)));
  EXPECT_EQ(m * Mat4::Inverse(m), Mat4::Identity());
  EXPECT_TRUE(Near(Mat4::Inverse(m).MultiplyPoint(m.MultiplyPoint(p)), p));
  // A scale of 0 flattens the y axis, which cannot be undone. The inverse is then defined as all
  // zeros.
  Mat4 singular = Mat4::TRS(Vec3::Zero(), Quat::Identity(), Vec3(1, 0, 1));
  for (float v : Mat4::Inverse(singular).m) EXPECT_EQ(v, 0.0f);
}

TEST(Matrices, ProjectNearAndFarPlanesToClipEdges) {
  Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // Visible points lie at positive z. The near plane maps to -1 and the far plane to 1, after the
  // division by w.
  EXPECT_NEAR(p.MultiplyPoint(Vec3(0, 0, 0.3f)).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint(Vec3(0, 0, 1000)).z, 1.0f, 1e-4f);
  // Half of the 60 degree view is 30, so at distance 10 the upper edge lies at tan(30) times 10,
  // about 5.77, and must map to 1.
  float top = std::tan(30 * Deg2Rad) * 10;
  EXPECT_NEAR(p.MultiplyPoint(Vec3(0, top, 10)).y, 1.0f, 1e-4f);
  // From z = -10 the origin is 10 units ahead, and ahead is positive z in view space too.
  Mat4 view = Mat4::LookAt(Vec3(0, 0, -10), Vec3::Zero());
  EXPECT_TRUE(Near(view.MultiplyPoint(Vec3::Zero()), Vec3(0, 0, 10)));
}

TEST(Scalars, WrapAnglesTheShortWayRound) {
  struct Case { float current, target, delta; };
  // From 10 to 350 is 340 degrees upwards but 20 downwards, hence -20. Full turns drop out, as
  // with 720, and a half turn comes out as +180 from either side.
  const Case cases[] = {{0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                        {720, 30, 30}, {-170, 170, -20}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " " << c.target;
  // The result is not wrapped back: half of the 20 degrees from 350 to 10 gives 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 3.0f), -10.0f);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
  // The gap is 20 degrees, less than the step of 50, so the target comes back as it was given, 10
  // and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(Scalars, RepeatAndPingPongHandleNegativeTime) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 5), 2);
  // Wraps upwards: -1 lies one below a multiple of 5, which gives 4. An exact multiple such as -5
  // gives 0 and not 5.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 5), 4);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-5, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  // With a length of 2 the motion repeats every 4: 5 counts as 1 on the way up, and -1 counts as
  // 3, which is 1 on the way back.
  EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2), 0.5f);
}

TEST(Scalars, RoundHalvesToEven) {
  struct Case { float in, out; };
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2; the last two cases are not ties and
  // go to the nearest number.
  const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // Zero and negative zero compare equal, so the kept sign has to be read from the sign bit.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);  // saturates instead of undefined behaviour
  // The lowest int is written as a difference because 2147483648 does not fit an int as a literal.
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Scalars, ClampLerpAndCompare) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  // Both ends are equal, which would divide by zero; the answer is 0 instead.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 10, 15), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 4), 4);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -2, 4), -2);
  // Zero counts as positive, so the sign is 1 or -1 and not 0 here.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  // The first pair are neighbouring float values near 1; the second pair are about 1e-5 apart,
  // which is too far.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, Epsilon));
  EXPECT_GT(Epsilon, 0.0f);
  // Epsilon has to be the smallest float above zero: half of it rounds to 0. It is a denormal, so
  // these checks need denormals not to be flushed to zero.
  EXPECT_EQ(Epsilon / 2, 0.0f);
}

TEST(Smoothing, ApproachesTheTargetWithoutOvershoot) {
  float value = 0, velocity = 0;
  float last = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // The velocity is both read and updated by the call, so the same variable must go in again on
    // the next frame. The 300 frames make up 5 seconds.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Infinity, 1.0f / 60);
    EXPECT_LE(value, 10.0f);
    EXPECT_GE(value, last);
    last = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  // After about smoothTime the value has covered most of the way (critically damped).
  value = 0, velocity = 0;
  // 18 frames of 1/60 second are 0.3 seconds, exactly one smoothTime. Value and velocity are both
  // reset first, as leftover speed would change the curve.
  for (int frame = 0; frame < 18; ++frame) value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Infinity, 1.0f / 60);
  EXPECT_GT(value, 5.0f);
  EXPECT_LT(value, 9.0f);
  // Speed cap: at most maxSpeed per second.
  value = 0, velocity = 0;
  // 60 frames make one second, so a cap of 5 allows a distance of 5; the extra 0.01 is for
  // rounding.
  for (int frame = 0; frame < 60; ++frame) value = Mathf::SmoothDamp(value, 1000, velocity, 0.1f, 5, 1.0f / 60);
  EXPECT_LE(value, 5.01f);
  // A fast approach stops exactly at the target instead of swinging past it; a zero step changes nothing.
  value = 0, velocity = 100;
  // At a speed of 100 a step of 0.1 seconds would run far past the target 1. The value must land
  // on it exactly, with the velocity cleared so that the next frame does not carry on.
  value = Mathf::SmoothDamp(value, 1, velocity, 0.3f, Infinity, 0.1f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(velocity, 0.0f);
  value = Mathf::SmoothDamp(1, 1, velocity, 0.3f, Infinity, 0.0f);
  EXPECT_EQ(value, 1.0f);
  // A velocity worked out as distance over time would be 0 / 0 for a step of zero length, and a
  // NaN would spoil every later frame.
  EXPECT_FALSE(std::isnan(velocity));
}

TEST(Smoothing, AnglesTakeTheShortWayAndVectorsConverge) {
  float angle = 350, velocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Infinity, 1.0f / 60);
    EXPECT_GE(angle, 349.99f);  // goes up through 360, not down through 180
  }
  // The angle ends near 370, not 10, as it is not wrapped on the way; the comparison therefore
  // uses the shortest difference.
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-2f);
  Vec3 pos, vel;
  for (int frame = 0; frame < 300; ++frame) {
    pos = Vec3::SmoothDamp(pos, Vec3(3, 0, 4), vel, 0.3f, Infinity, 1.0f / 60);
    // The target (3, 0, 4) is 5 from the origin, so a length above 5 would mean it was passed.
    EXPECT_LE(pos.Magnitude(), 5.0001f);
  }
  EXPECT_TRUE(Near(pos, Vec3(3, 0, 4), 1e-3f));
}
