/*
 * Checks the random draws: their ranges, that a seed or saved state repeats them, and that results
 * queued by a test come out before generated ones. The generator and the queues are reached
 * through static calls and shared by the whole process, so the fixture clears the queues around
 * each test and starts from a fixed seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/Random.h"

using namespace engine;

namespace {

class RandomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::ClearInjected();
    Random::Seed(12345);
  }
  // Queued results left over from a test would otherwise be handed to whichever code draws next in
  // the process.
  void TearDown() override { Random::ClearInjected(); }
};

}  // namespace

using RandomDraws = RandomFixture;

TEST_F(RandomDraws, WholeNumbersExcludeTheUpperBound) {
  std::set<int> seen;
  // With 100000 draws each of the 1000 values is expected about 100 times, so a missing one points
  // to a fault in the range and not to chance.
  for (int i = 0; i < 100000; ++i) {
    int v = Random::Int(0, 1000);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 1000);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 1000u);  // every value comes up
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Int(-3, 2);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 1);
  }
  // An empty or reversed range has no value to give, so the lower bound comes back.
  EXPECT_EQ(Random::Int(5, 5), 5);
  EXPECT_EQ(Random::Int(5, 2), 5);
  // The width of this range is 2^32 - 1, more than an int can hold.
  int wide = Random::Int(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST_F(RandomDraws, DecimalsStayInsideBothEndsWhateverTheOrder) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::Float(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    // Reversed ends describe the same interval for decimals, unlike for whole numbers, where they
    // give the first bound.
    float w = Random::Float(3.0f, 2.0f);
    ASSERT_GE(w, 2.0f);
    ASSERT_LE(w, 3.0f);
    float u = Random::Unit();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::Float(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomDraws, ShapesLieWhereTheirNamesSay) {
  for (int i = 0; i < 5000; ++i) {
    ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-5f);
    ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-5f);
    ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    Quat q = Random::AnyRotation();
    // The dot product of a quaternion with itself is its squared length, which is 1 for a valid
    // rotation.
    ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-4f);
  }
  // Directions cover the sphere: the mean of many is near the centre.
  Vec3 sum;
  for (int i = 0; i < 20000; ++i) sum += Random::OnUnitSphere();
  // The mean of 20000 even directions has a length of about 1 / sqrt(20000), or 0.007, so 0.03
  // leaves room for chance.
  EXPECT_LT((sum / 20000.0f).Magnitude(), 0.03f);
}

TEST_F(RandomDraws, RepeatForTheSameSeedAndState) {
  Random::Seed(7);
  std::vector<float> first;
  // Decimal and whole draws are mixed, so the repeat has to make the same calls in the same order.
  for (int i = 0; i < 20; ++i) first.push_back(Random::Float(0, 100) + static_cast<float>(Random::Int(0, 10)));
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Float(0, 100) + static_cast<float>(Random::Int(0, 10)), first[static_cast<size_t>(i)]);
  Random::Seed(8);
  EXPECT_NE(Random::Float(0, 100), first[0]);

  Random::State saved = Random::GetState();
  int a = Random::Int(0, 1 << 30);
  Random::SetState(saved);
  EXPECT_EQ(Random::Int(0, 1 << 30), a);
}

TEST_F(RandomDraws, InjectedResultsComeFirstAndAsGiven) {
  // Whole numbers and decimals wait in separate queues: the draws below alternate between them,
  // and each takes the next of its own kind.
  Random::PushInts({3, 999, -1});
  Random::PushFloats({0.25f, 7.5f});
  EXPECT_EQ(Random::Int(0, 10), 3);
  EXPECT_FLOAT_EQ(Random::Unit(), 0.25f);
  EXPECT_EQ(Random::Int(0, 10), 999);  // outside the range: returned as given
  EXPECT_FLOAT_EQ(Random::Float(0, 1), 7.5f);
  // A queued result wins even where the range is empty and would give 5.
  EXPECT_EQ(Random::Int(5, 5), -1);
  // Both queues are now used up, so this draw is generated and falls inside the range again.
  int drawn = Random::Int(0, 10);
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, 10);
  Random::PushInts({4});
  Random::ClearInjected();
  Random::Seed(1);
  // Had the cleared 4 stayed queued, it would come out here and the second draw after the same
  // seed would differ.
  int fresh = Random::Int(0, 1000);
  Random::Seed(1);
  EXPECT_EQ(Random::Int(0, 1000), fresh);
}

TEST_F(RandomDraws, AHostStartsWithNoInjectedDraws) {
  Random::PushInts({-7});
  Random::PushFloats({9.5f});
  EngineSettings settings;
  settings.seed = 99;
  // Making a host must empty both queues and seed the generator from its settings. The queued -7
  // and 9.5 lie outside what the two draws can generate, so leftovers would show.
  Engine host(settings);
  const int drawn = Random::Int(0, 1000);
  const float unit = Random::Unit();
  Random::Seed(99);
  // The repeat draws in the same order, the whole number first, since both come from the one seed.
  EXPECT_EQ(drawn, Random::Int(0, 1000)) << "the draw comes from the host's seed";
  EXPECT_EQ(unit, Random::Unit());
}
