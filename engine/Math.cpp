/*
 * Does the engine's arithmetic on scalars, vectors, quaternions and 4x4 matrices. Vector types
 * share the template helpers at the top, and rotations are built from a few quaternion
 * constructors on which the others, and the view matrix, rest. Public angles are in degrees and
 * forward is +z; matrices multiply column vectors. Degenerate input mostly yields a fixed result
 * such as zero or identity, and callers further down rely on those exact values. Nothing is kept
 * between calls: the springs store their state in the caller's velocity.
 */
#include "engine/Math.h"

#include <climits>
#include <ostream>

namespace engine {

namespace {

// Float-to-int conversion that never hits undefined behaviour: out-of-range values saturate, NaN gives 0.
int SaturatingToInt(float v) {
  // NaN fails both range tests below and would otherwise reach the cast.
  if (std::isnan(v)) return 0;
  // The bound is 2^31, which a float holds exactly, while INT_MAX is not representable. It is
  // excluded at the top but -2^31 fits an int, hence >= here and a plain < below.
  if (v >= 2147483648.0f) return INT_MAX;
  if (v < -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// Coefficient of the polynomial stand-in for exp(-x) used by the critically damped spring; cheaper than
// exp and accurate for the small steps a frame takes.
float DampingFactor(float omega, float deltaTime) {
  float x = omega * deltaTime;
  // For x >= 0 the result lies in (0, 1]. With x = 0.1 it is 1 / 1.105035 = 0.90495, against
  // exp(-0.1) = 0.90484.
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// Shared body of the vector SmoothDamps: V is Vec2 or Vec3.
template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that a NaN step also returns here; velocity is left untouched.
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite for a zero or negative smoothing time.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float damp = DampingFactor(omega, deltaTime);
  V change = current - target;
  V originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float sqrChange = change.SqrMagnitude();
  // Limits the distance the spring sees, keeping its direction. An infinite maxSpeed makes the
  // limit infinite and the test false.
  if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
  // The target is pulled in to match the shortened change; the real one stays in originalTarget
  // for the overshoot test.
  target = current - change;
  // Closed-form step of a critically damped spring: offset (c + (v + omega c) t) e^(-omega t).
  // temp needs the old velocity, so it must be computed before the next line overwrites it.
  V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damp;
  V output = target + (change + temp) * damp;
  // Past the target: stop there instead of swinging back.
  if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = V::Zero();
  }
  return output;
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDistance) {
  V diff = target - current;
  float sqrDist = diff.SqrMagnitude();
  // The zero test prevents a division by zero below. A negative maxDistance skips the early return
  // and moves away from the target; squaring alone would lose that sign.
  if (sqrDist == 0.0f || (maxDistance >= 0.0f && sqrDist <= maxDistance * maxDistance)) return target;
  return current + diff / std::sqrt(sqrDist) * maxDistance;
}

template <typename V>
V NormalizedVector(V v) {
  float mag = v.Magnitude();
  // Lengths up to 1e-5 give an exact zero vector, which AngleAxis(), LookRotation() and
  // FromToRotation() test for.
  return mag > 1e-5f ? v / mag : V::Zero();
}

template <typename V>
V ClampMagnitudeVector(V v, float maxLength) {
  float sqr = v.SqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

template <typename V>
float AngleBetween(V a, V b) {
  // In double, because the product of two squared lengths can overflow or underflow a float.
  double denom = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
  if (denom < 1e-15) return 0.0f;
  double cosine = static_cast<double>(V::Dot(a, b)) / denom;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
  return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

// Quaternion from an orthonormal basis given as the columns right, up, forward.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  double m00 = r.x, m10 = r.y, m20 = r.z;
  double m01 = u.x, m11 = u.y, m21 = u.z;
  double m02 = f.x, m12 = f.y, m22 = f.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Each branch takes the square root for a component that is large enough to divide by; s is four
  // times that component. Identity has trace 3, so s = 4 and qw = 1. A half turn about x has trace
  // -1 and m00 = 1, so the second branch gives s = 4 and qx = 1.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quat(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw))
      .Normalized();
}

// Wraps degrees into [0, 360) as a float, never returning 360 after rounding, nor -0.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (wrapped < 0.0) wrapped += 360.0;
  float out = static_cast<float>(wrapped);
  // A tiny negative angle such as -1e-10 becomes 359.9999999999, which rounds to 360 as a float.
  if (out >= 360.0f) out = 0.0f;
  // Adding +0 turns the -0 that fmod gives for -360 into +0.
  return out + 0.0f;
}

}  // namespace

// ---- Mathf ----

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself makes arrival exact. A negative maxDelta fails this test and moves
  // away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// floor rounds downwards, so negative values wrap up: t = -1 with length 3 gives -1 + 3 = 2. The
// clamp catches rounding just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of a double period back: t = 5 with length 3 gives 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // The result is the shorter turn, in (-180, 180]: from 350 to 10 gives 20, from 10 to 350 gives
  // 340 - 360 = -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach the target is returned as given. Otherwise the step heads for its nearest
  // equivalent: from 350 to 10 with maxDelta 5, it moves towards 370 and returns 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // A zero step changes nothing (and must not divide by it).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float damp = DampingFactor(omega, deltaTime);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Same spring as SmoothDampVector(), but here the limit is a two-sided clamp, as a scalar's
  // direction is just its sign.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damp;
  float output = target + (change + temp) * damp;
  // Past the target: stop there instead of swinging back.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // The two comparisons agree on an overshoot from either side: going from 0 to 10, an output of
    // 10.2 makes both true; going from 10 to 0, an output of -0.1 makes both false.
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  // Aims at the target's equivalent nearest to current, so the spring takes the short way; the
  // result may leave 0 to 360.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// nearbyint follows the current rounding mode; by default ties go to the even number, so 0.5 gives
// 0 and 2.5 gives 2.
float Mathf::Round(float v) { return std::nearbyint(v); }
int Mathf::RoundToInt(float v) { return SaturatingToInt(std::nearbyint(v)); }
// Floor comes before the conversion because a cast cuts towards zero: -1.5 must give -2, not -1.
int Mathf::FloorToInt(float v) { return SaturatingToInt(std::floor(v)); }
int Mathf::CeilToInt(float v) { return SaturatingToInt(std::ceil(v)); }

bool Mathf::Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude, with a small absolute floor for values
  // near zero. 1000 and 1000.0005 count as equal, as the tolerance there is 0.001.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// ---- Vec2 ----

Vec2 Vec2::Normalized() const { return NormalizedVector(*this); }
float Vec2::Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  return MoveTowardsVector(current, target, maxDistance);
}
float Vec2::Angle(Vec2 a, Vec2 b) { return AngleBetween(a, b); }
// The sign is that of the 2D cross product: from (1, 0) to (0, 1) it is 1, giving +90; swapped,
// -90.
float Vec2::SignedAngle(Vec2 a, Vec2 b) { return Angle(a, b) * Mathf::Sign(a.x * b.y - a.y * b.x); }
Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) { return ClampMagnitudeVector(v, maxLength); }
// The normal must have unit length. Direction (1, -1) on normal (0, 1) has dot -1 and becomes (1,
// 1).
Vec2 Vec2::Reflect(Vec2 direction, Vec2 normal) { return direction - 2.0f * Dot(normal, direction) * normal; }
Vec2 Vec2::SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vec3 ----

Vec3 Vec3::Normalized() const { return NormalizedVector(*this); }
float Vec3::Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  return MoveTowardsVector(current, target, maxDistance);
}
float Vec3::Angle(Vec3 a, Vec3 b) { return AngleBetween(a, b); }
float Vec3::SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
  // The size is the full angle between a and b, not one measured around axis; axis only picks the
  // sign. From (1, 0, 0) to (0, 1, 0) is +90 about (0, 0, 1) and -90 about (0, 0, -1).
  return Angle(a, b) * Mathf::Sign(Dot(axis, Cross(a, b)));
}
Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
  float sqr = onNormal.SqrMagnitude();
  // A near-zero normal yields zero, so ProjectOnPlane() then returns its vector unchanged.
  if (sqr < Epsilon) return Zero();
  // Dividing by the squared length lets the normal have another length than 1: (3, 4, 0) on (2, 0,
  // 0) gives 2 * 6 / 4 = 3 along x.
  return onNormal * (Dot(v, onNormal) / sqr);
}
Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) { return ClampMagnitudeVector(v, maxLength); }
Vec3 Vec3::Reflect(Vec3 direction, Vec3 normal) { return direction - 2.0f * Dot(normal, direction) * normal; }
Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vec4 ----

Vec4 Vec4::Normalized() const { return NormalizedVector(*this); }
float Vec4::Distance(Vec4 a, Vec4 b) { return (a - b).Magnitude(); }
Vec4 Vec4::Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vec4 Vec4::MoveTowards(Vec4 current, Vec4 target, float maxDistance) {
  return MoveTowardsVector(current, target, maxDistance);
}

// ---- Quat ----

Quat Quat::AngleAxis(float angleDegrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  // A unit quaternion holds the sine and cosine of half the angle.
  float half = angleDegrees * Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
  Quat qx = AngleAxis(xDegrees, Vec3::Right());
  Quat qy = AngleAxis(yDegrees, Vec3::Up());
  Quat qz = AngleAxis(zDegrees, Vec3::Forward());
  // Roll about z acts first, then x, then y. EulerAngles() takes rotations apart in this same
  // order, so the two must change together.
  return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
  // The matrix entries below hold only for a unit quaternion.
  Quat q = Normalized();
  double x = q.x, y = q.y, z = q.z, w = q.w;
  // Rotation matrix entries of R = Ry * Rx * Rz; row 1 is (cx sz, cx cz, -sx).
  double r12 = 2.0 * (y * z - x * w);
  double r10 = 2.0 * (x * y + z * w);
  double r11 = 1.0 - 2.0 * (x * x + z * z);
  // This root is not negative, which keeps pitch between -90 and 90 before wrapping. It is also
  // the common factor of both atan2 arguments for yaw and for roll, and near zero those would be
  // mere rounding noise.
  double cosX = std::sqrt(r10 * r10 + r11 * r11);
  double ax = std::atan2(-r12, cosX);
  double ay, az;
  if (cosX > 1e-6) {
    ay = std::atan2(2.0 * (x * z + y * w), 1.0 - 2.0 * (x * x + y * y));
    az = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so roll is folded into yaw.
    ay = std::atan2(-2.0 * (x * z - y * w), 1.0 - 2.0 * (y * y + z * z));
    az = 0.0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  // Wrapping makes a pitch of -10 come back as 350.
  return {WrapDegrees(ax * toDeg), WrapDegrees(ay * toDeg), WrapDegrees(az * toDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  // The cross product vanishes here and gives no right-hand direction, so the shortest turn from
  // +z is used instead.
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vec3::Forward(), f);  // up parallel to forward
  r = r.Normalized();
  // Up is rebuilt from two perpendicular unit vectors, so the given up need not be perpendicular
  // to forward.
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn around any axis perpendicular to from.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    // The first cross product vanishes when from lies along x; the y axis then serves.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); normalising turns these into
  // the half-angle sine and cosine without trigonometry. For 90 degrees, 1 and 1 become 0.7071
  // each. Both approach 0 for opposite vectors, hence the separate case above.
  return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quat Quat::Inverse(Quat q) {
  float n = Dot(q, q);
  if (n == 0.0f) return Identity();
  // Dividing by the squared length gives a true inverse for non-unit quaternions too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalized() const {
  float mag = std::sqrt(Dot(*this, *this));
  if (mag < 1e-30f) return Identity();
  return {x / mag, y / mag, z / mag, w / mag};
}

float Quat::Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  // Rotations closer than about 0.16 degrees count as equal; RotateTowards() relies on this exact
  // 0 to skip its division.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  double d = Dot(a, b);
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  if (d < 0.0) {  // take the short way round
    d = -d;
    bx = -bx, by = -by, bz = -bz, bw = -bw;
  }
  double wa, wb;
  // Near d = 1 the sine approaches 0 and the division loses accuracy. Plain linear weights serve
  // there, and the final normalising restores unit length.
  if (d > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(d);
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat(static_cast<float>(wa * a.x + wb * bx), static_cast<float>(wa * a.y + wb * by),
              static_cast<float>(wa * a.z + wb * bz), static_cast<float>(wa * a.w + wb * bw))
      .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
  // Flipping b's sign takes the short way round. Unlike the slerp, the blend does not turn at a
  // constant rate in t.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float u = 1.0f - t;
  float v = t * sign;
  return Quat(u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z, u * a.w + v * b.w).Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // For rotations 90 degrees apart and a limit of 30, t is 1/3. The cap at 1 prevents overshoot,
  // while a negative limit turns away from the target, which the clamped Slerp() would suppress.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

void Quat::ToAngleAxis(float& angleDegrees, Vec3& axis) const {
  Quat q = Normalized();
  // Rounding above 1 would make both acos and the square root below give NaN.
  float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angleDegrees = 2.0f * std::acos(w) * Rad2Deg;
  float s = std::sqrt(1.0f - w * w);
  // With almost no sine left the axis is undefined, so x stands in.
  axis = s < 1e-6f ? Vec3::Right() : Vec3(q.x / s, q.y / s, q.z / s);
}

Vec3 operator*(Quat q, Vec3 v) {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vec3 u(q.x, q.y, q.z);
  Vec3 t = 2.0f * Vec3::Cross(u, v);
  // t already carries the factor 2 of both terms. The formula needs a unit quaternion.
  return v + q.w * t + Vec3::Cross(u, t);
}

// ---- Mat4 ----

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Quat q = rotation;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  // Each column is scaled by its own axis, so scale acts first, then rotation, then the
  // translation in column 3. The rotation must be of unit length. Row 3 is not written and keeps
  // the default matrix's values.
  r.At(0, 0) = (1 - 2 * (yy + zz)) * scale.x;
  r.At(1, 0) = 2 * (xy + wz) * scale.x;
  r.At(2, 0) = 2 * (xz - wy) * scale.x;
  r.At(0, 1) = 2 * (xy - wz) * scale.y;
  r.At(1, 1) = (1 - 2 * (xx + zz)) * scale.y;
  r.At(2, 1) = 2 * (yz + wx) * scale.y;
  r.At(0, 2) = 2 * (xz + wy) * scale.z;
  r.At(1, 2) = 2 * (yz - wx) * scale.z;
  r.At(2, 2) = (1 - 2 * (xx + yy)) * scale.z;
  r.At(0, 3) = position.x;
  r.At(1, 3) = position.y;
  r.At(2, 3) = position.z;
  return r;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovDegrees * Deg2Rad * 0.5f);
  Mat4 p;
  p.At(0, 0) = f / aspect;
  p.At(1, 1) = f;
  // After division by w, depth runs from -1 at the near plane to 1 at the far one. For planes 1
  // and 3 the two terms are 2 and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The planes must
  // differ.
  p.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  p.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Copies z into w, so points ahead on +z have a positive divisor.
  p.At(3, 2) = 1.0f;
  p.At(3, 3) = 0.0f;
  return p;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  Quat inv = Quat::Inverse(Quat::LookRotation(target - eye, up));
  Mat4 r = TRS(Vec3::Zero(), inv, Vec3::One());
  // The matrix rotates before it translates, so the offset must be the already rotated -eye for
  // the eye to land on the origin.
  Vec3 t = inv * -eye;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Inverse(const Mat4& m) {
  auto a = [&m](int r, int c) { return static_cast<double>(m.At(r, c)); };
  // 2x2 minors of the top two rows (s) and the bottom two rows (c).
  double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  Mat4 out;
  // A singular matrix, such as a TRS() with a zero scale, gives all zeros; the test is for exact
  // zero, so nearly singular ones are still inverted.
  if (det == 0.0 || !std::isfinite(det)) {
    for (float& v : out.m) v = 0.0f;
    return out;
  }
  double inv = 1.0 / det;
  // The transposed cofactors, each built from three entries times the 2x2 minors shared with the
  // determinant; dividing by the determinant gives the inverse.
  double b[4][4] = {
      {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
       a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
      {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
       -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
      {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
       a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
      {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
       -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.At(r, c) = static_cast<float>(b[r][c] * inv);
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4(p, 1.0f);
  // Affine matrices leave w at 1 and skip the division; w = 0 has no finite point, so the
  // coordinates are returned undivided.
  if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return r.XYZ();
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  // Row 3 is ignored, so this matches MultiplyPoint() only for matrices without a projective part.
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // Column 3 is left out: directions rotate and scale but do not shift.
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // The product goes into a separate matrix, so assigning it back to an operand is fine.
      // Applied to a vector, b acts first.
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, col);
      r.At(row, col) = sum;
    }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = a.At(row, 0) * in[0] + a.At(row, 1) * in[1] + a.At(row, 2) * in[2] + a.At(row, 3) * in[3];
  return {out[0], out[1], out[2], out[3]};
}

bool operator==(const Mat4& a, const Mat4& b) {
  // The tolerance is absolute per entry, and the negated test makes NaN unequal even to itself.
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(a.m[i] - b.m[i]) <= 1e-5f)) return false;
  return true;
}

std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vec3 v) { return os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
std::ostream& operator<<(std::ostream& os, Vec4 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Mat4& m) {
  // Prints rows on one line, parted by semicolons, with the entries of a row parted by spaces.
  os << '[';
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) os << (col ? " " : "") << m.At(row, col);
    os << (row < 3 ? "; " : "]");
  }
  return os;
}

}  // namespace engine
