#pragma once
// The game's one random generator. Every draw in the game goes through it, so seeding it makes a run
// repeatable; tests can also queue exact results for the next draws.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/Math.h"

namespace engine {

class Random {
 public:
  /// Restarts the sequence from seed (the same seed gives the same draws).
  static void Seed(uint64_t seed);
  /// Whole number in [a, b): b is excluded; a when b <= a.
  static int Int(int a, int b);
  /// Decimal number between a and b, both ends included; the order of a and b does not matter.
  static float Float(float a, float b);
  /// Float(0, 1).
  static float Unit() { return Float(0.0f, 1.0f); }
  /// Uniform point inside the unit disc.
  static Vec2 InsideUnitCircle();
  /// Uniform point inside the unit ball.
  static Vec3 InsideUnitSphere();
  /// Uniform direction (a point on the unit sphere).
  static Vec3 OnUnitSphere();
  /// Uniformly distributed rotation.
  static Quat AnyRotation();

  /// Generator state, to save and restore a sequence.
  using State = std::array<uint32_t, 4>;
  static State GetState();
  static void SetState(const State& state);

  /// Test hook: the next Int calls return these values in order, as given (range not applied).
  static void PushInts(std::initializer_list<int> values);
  /// Test hook: the next Float (and Unit) calls return these values in order, as given.
  static void PushFloats(std::initializer_list<float> values);
  /// Drops every queued value.
  static void ClearInjected();

 private:
  static uint32_t Next();
  static float NextUnitRaw();
};

}  // namespace engine
