#include "engine/Random.h"

#include <deque>

namespace engine {

namespace {

// xoshiro128** over four 32-bit words: small, fast and with no bias worth caring about in a game.
struct Generator {
  Random::State s{};
  std::deque<int> ints;
  std::deque<float> floats;

  Generator() { Seed(0x0b5e55edULL); }

  void Seed(uint64_t seed) {
    // splitmix64 spreads any seed (including 0) over the whole state, which must not be all zero.
    for (int i = 0; i < 2; ++i) {
      seed += 0x9E3779B97F4A7C15ULL;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      z ^= z >> 31;
      s[2 * i] = static_cast<uint32_t>(z);
      s[2 * i + 1] = static_cast<uint32_t>(z >> 32);
    }
  }

  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint32_t Next() {
    uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& Gen() {
  static Generator gen;
  return gen;
}

// Pops the next queued test value, if any.
template <typename T>
bool TakeInjected(std::deque<T>& queue, T& out) {
  if (queue.empty()) return false;
  out = queue.front();
  queue.pop_front();
  return true;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }

uint32_t Random::Next() { return Gen().Next(); }

// [0, 1] with both ends reachable: 24 random bits over 2^24 - 1 steps, exact in a float.
float Random::NextUnitRaw() { return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f); }

int Random::Int(int a, int b) {
  Generator& g = Gen();
  if (int injected = 0; TakeInjected(g.ints, injected)) return injected;
  if (b <= a) return a;
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Rejection keeps every value equally likely: drop the top sliver that does not fill a whole range.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  uint64_t r;
  do {
    r = g.Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % range));
}

float Random::Float(float a, float b) {
  if (float injected = 0; TakeInjected(Gen().floats, injected)) return injected;
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  double v = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * NextUnitRaw();
  float f = static_cast<float>(v);
  return f < lo ? lo : (f > hi ? hi : f);
}

Vec2 Random::InsideUnitCircle() {
  float r = std::sqrt(NextUnitRaw());
  float angle = NextUnitRaw() * 2.0f * PI;
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
  float z = NextUnitRaw() * 2.0f - 1.0f;
  float angle = NextUnitRaw() * 2.0f * PI;
  float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(NextUnitRaw()); }

Quat Random::AnyRotation() {
  // Uniform unit quaternion from three uniform numbers.
  float u1 = NextUnitRaw(), u2 = NextUnitRaw() * 2.0f * PI, u3 = NextUnitRaw() * 2.0f * PI;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).Normalized();
}

Random::State Random::GetState() { return Gen().s; }

void Random::SetState(const State& state) {
  Gen().s = state;
  if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) Gen().Seed(0);  // all-zero is stuck
}

void Random::PushInts(std::initializer_list<int> values) {
  for (int v : values) Gen().ints.push_back(v);
}

void Random::PushFloats(std::initializer_list<float> values) {
  for (float v : values) Gen().floats.push_back(v);
}

void Random::ClearInjected() {
  Gen().ints.clear();
  Gen().floats.clear();
}

}  // namespace engine
