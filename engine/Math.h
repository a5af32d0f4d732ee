#pragma once
// Game maths: vectors, rotations, matrices and scalar helpers. The world is left-handed with Y up and
// Z forward; every angle is in degrees unless its name says otherwise.
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace engine {

/// Ratio of a circle's circumference to its diameter.
inline constexpr float PI = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive float (a denormal), used as "practically zero" by comparisons.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
/// Positive infinity.
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Mathf {

inline float Abs(float v) { return std::fabs(v); }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Log10(float v) { return std::log10(v); }
/// Trigonometry takes and returns radians, as the standard library does.
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
/// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
/// Moves current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// Wraps t into [0, length) (negative t wraps from the top).
float Repeat(float t, float length);
/// Runs t up to length and back down again, repeatedly.
float PingPong(float t, float length);
/// Shortest signed difference from current to target, in (-180, 180] degrees.
float DeltaAngle(float current, float target);
/// Lerp between angles along the shortest way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
/// MoveTowards for angles, taking the shortest way round; degrees.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Critically damped approach of target; velocity (units/s) is kept by the caller between calls;
/// smoothTime ≈ seconds to reach it; speed capped at maxSpeed; deltaTime in seconds. Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// SmoothDamp for angles in degrees, taking the shortest way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);
/// Rounds to the nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
float Round(float v);
/// Round, as an int (saturating; NaN gives 0).
int RoundToInt(float v);
/// Largest whole number not above v, as an int (saturating; NaN gives 0).
int FloorToInt(float v);
/// Smallest whole number not below v, as an int (saturating; NaN gives 0).
int CeilToInt(float v);
/// True when a and b differ by less than a millionth of the larger one (or a few float steps near zero).
bool Approximately(float a, float b);

}  // namespace Mathf

struct Vec3;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
  static constexpr Vec2 Up() { return {0, 1}; }
  static constexpr Vec2 Down() { return {0, -1}; }
  static constexpr Vec2 Right() { return {1, 0}; }
  static constexpr Vec2 Left() { return {-1, 0}; }

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below 1e-5.
  Vec2 Normalized() const;

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b);
  static Vec2 Lerp(Vec2 a, Vec2 b, float t);
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
  /// Unsigned angle between the two directions, degrees in [0, 180].
  static float Angle(Vec2 a, Vec2 b);
  /// Angle from a to b, positive counter-clockwise; degrees in [-180, 180].
  static float SignedAngle(Vec2 a, Vec2 b);
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 ClampMagnitude(Vec2 v, float maxLength);
  static Vec2 Reflect(Vec2 direction, Vec2 normal);
  static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  static Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr Vec2 operator/(float s, Vec2 a) { return {s / a.x, s / a.y}; }
/// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < 1e-10f; }

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  /// From a 2D vector, with the given z.
  explicit constexpr Vec3(Vec2 v, float az = 0) : x(v.x), y(v.y), z(az) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  /// x and y (drops z), as screen and UI positions use it.
  constexpr Vec2 XY() const { return {x, y}; }
  /// x and z: the position on the ground plane.
  constexpr Vec2 XZ() const { return {x, z}; }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below 1e-5.
  Vec3 Normalized() const;

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross product; in the left-handed world Cross(Up, Forward) == Right.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b);
  static Vec3 Lerp(Vec3 a, Vec3 b, float t);
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
  /// Unsigned angle between the two directions, degrees in [0, 180].
  static float Angle(Vec3 a, Vec3 b);
  /// Angle from a to b around axis, degrees in [-180, 180]; positive is the way AngleAxis turns.
  static float SignedAngle(Vec3 a, Vec3 b, Vec3 axis);
  /// Component of v along onNormal (zero for a zero normal).
  static Vec3 Project(Vec3 v, Vec3 onNormal);
  /// v with its component along planeNormal removed.
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 ClampMagnitude(Vec3 v, float maxLength);
  static Vec3 Reflect(Vec3 direction, Vec3 normal);
  static constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  /// Critically damped approach of target (see Mathf::SmoothDamp); maxSpeed caps the vector's speed.
  static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vec3 operator/(float s, Vec3 a) { return {s / a.x, s / a.y, s / a.z}; }
/// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  /// From a point or direction, with the given w (1 for points, 0 for directions).
  constexpr Vec4(Vec3 v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}

  static constexpr Vec4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vec4 One() { return {1, 1, 1, 1}; }

  /// x, y and z (drops w).
  constexpr Vec3 XYZ() const { return {x, y, z}; }

  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below 1e-5.
  Vec4 Normalized() const;

  static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vec4 a, Vec4 b);
  static Vec4 Lerp(Vec4 a, Vec4 b, float t);
  static constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance);
  static constexpr Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
};

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator*(float s, Vec4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
/// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vec4 a, Vec4 b) { return (a - b).SqrMagnitude() < 1e-10f; }

/// A rotation as a unit quaternion.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  /// Rotation by Euler angles in degrees: around Z first, then X, then Y (q = qy * qx * qz).
  static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation of angleDegrees around axis (left-hand rule: clockwise seen from the axis' tip, so
  /// AngleAxis(90, Up) * Forward == Right); identity for a zero axis.
  static Quat AngleAxis(float angleDegrees, Vec3 axis);
  /// Rotation that turns +Z to forward and +Y as close to up as possible; identity for a zero forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest rotation that turns direction from into direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Inverse(Quat q);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle between two rotations, degrees in [0, 180].
  static float Angle(Quat a, Quat b);
  /// Spherical interpolation along the shortest arc, t clamped to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  /// Normalised linear interpolation along the shortest arc, t clamped to [0, 1].
  static Quat Lerp(Quat a, Quat b, float t);
  static Quat LerpUnclamped(Quat a, Quat b, float t);
  /// Turns from toward to by at most maxDegrees (never past it).
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

  /// Euler angles in degrees (each in [0, 360)) such that Euler(result) gives this rotation.
  Vec3 EulerAngles() const;
  /// Unit quaternion; identity when the length is practically zero.
  Quat Normalized() const;
  /// Angle in degrees [0, 360] and unit axis of this rotation.
  void ToAngleAxis(float& angleDegrees, Vec3& axis) const;
};

/// Composition: (a * b) rotates by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// Rotates v by q.
Vec3 operator*(Quat q, Vec3 v);
/// Approximate: equal when the dot product is above 1 - 1e-6.
constexpr bool operator==(Quat a, Quat b) { return Quat::Dot(a, b) > 1.0f - 1e-6f; }

/// 4x4 matrix, column-major: m[column * 4 + row]. Points are column vectors (M * p).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr float& At(int row, int column) { return m[column * 4 + row]; }
  constexpr float At(int row, int column) const { return m[column * 4 + row]; }

  static constexpr Mat4 Identity() { return Mat4{}; }
  /// Translation * rotation * scale: scales first, then rotates, then moves.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  /// Projection for a camera looking along +Z in its own space: vertical field of view in degrees,
  /// aspect = width / height, near and far planes in metres; clip z runs -1 (near) to 1 (far), clip w = view z.
  static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
  /// World-to-camera matrix of a camera at eye looking at target (the inverse of its TRS).
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());
  /// Inverse; the zero matrix when m is singular.
  static Mat4 Inverse(const Mat4& m);

  /// Transforms a point (w = 1), dividing by the resulting w when it is not 1.
  Vec3 MultiplyPoint(Vec3 p) const;
  /// Transforms a point ignoring the projective row (fast path for affine matrices).
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  /// Transforms a direction (w = 0): no translation.
  Vec3 MultiplyVector(Vec3 v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
/// Approximate, element-wise within 1e-5.
bool operator==(const Mat4& a, const Mat4& b);

std::ostream& operator<<(std::ostream& os, Vec2 v);
std::ostream& operator<<(std::ostream& os, Vec3 v);
std::ostream& operator<<(std::ostream& os, Vec4 v);
std::ostream& operator<<(std::ostream& os, Quat q);
std::ostream& operator<<(std::ostream& os, const Mat4& m);

}  // namespace engine
