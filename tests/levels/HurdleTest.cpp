// Hurdles: the model swap at the first hit, the pieces thrown off at the thresholds (one per hit, with
// their effect and sound), the limits in 32-bit floats, the spent hurdle, the whole break-up, and the
// markers that put a random hurdle template in their place.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "levels/HurdleCreator.h"
#include "levels/LevelsManager.h"
#include "levels/ZRHurdleBreaker.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Hurdles : public testing_support::EngineTest {
 protected:
  ~Hurdles() override { Random::ClearInjected(); }

  // A hurdle with `pieces` loose pieces on kinematic bodies, standing in the air so a thrown piece
  // shows its push, and the intact and breakable models.
  ZRHurdleBreaker* MakeHurdle(int pieces, std::vector<float> thresholds = {20, 40, 60}) {
    Node* root = Make("Hurdle");
    root->transform.SetPosition({3, 5, 0});
    auto* hurdle = root->AddComponent<ZRHurdleBreaker>();
    hurdle->breakThresholds = std::move(thresholds);
    hurdle->actualHurdle = Make("Intact", root);
    Node* broken = Make("Broken", root);
    for (int i = 0; i < pieces; ++i) {
      Node* p = Make("Piece", broken);
      p->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      p->AddComponent<RigidBody>()->SetKinematic(true);
      hurdle->pieces.emplace_back(p);
    }
    broken->SetActive(false);
    hurdle->expectedHurdle = broken;
    hurdle->breakEffect = Make("Effect", root)->AddComponent<ParticleSystem>();
    hurdle->breakSound = AudioClip::Make("HurdleBreak", 0.5f);
    Frames(1);
    return hurdle;
  }
  static int Broken(const ZRHurdleBreaker& h) {
    int n = 0;
    for (const auto& p : h.pieces) n += p->GetComponent<RigidBody>()->isKinematic() ? 0 : 1;
    return n;
  }
  int BreakSounds() { return host().System<AudioSystem>().CountPlays("HurdleBreak"); }
};

}  // namespace

TEST_F(Hurdles, TheLimitsAreFloatResultsSoTheThirdPieceWaitsForTheSeventhHit) {
  ZRHurdleBreaker* hurdle = MakeHurdle(3);
  EXPECT_EQ(hurdle->BreakLimit(0), 80.0f);
  EXPECT_EQ(hurdle->BreakLimit(1), 60.000004f);
  EXPECT_EQ(hurdle->BreakLimit(2), 39.999996f) << "not 40: health 40 does not reach it";
  EXPECT_FLOAT_EQ(hurdle->currentHealth, 100) << "full on the first frame";

  // Pieces off after each of twelve hits of 10: the 2nd (80 against 80), the 4th (60 against
  // 60.000004) and only the 7th (30; 40 is above 39.999996); the 10th spends it.
  const int expected[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3};
  for (int hit = 0; hit < 12; ++hit) {
    hurdle->TakeDamage(10);
    EXPECT_EQ(Broken(*hurdle), expected[hit]) << "after hit " << hit + 1;
  }
  EXPECT_FLOAT_EQ(hurdle->currentHealth, 0) << "a spent hurdle takes no more";
  EXPECT_EQ(hurdle->currentThresholdIndex, 3);
  EXPECT_EQ(BreakSounds(), 3);
  EXPECT_TRUE(hurdle->breakEffect->isPlaying());
}

TEST_F(Hurdles, TheFirstHitSwapsTheModelAndAPieceIsThrownUpwardOnce) {
  ZRHurdleBreaker* hurdle = MakeHurdle(3);
  hurdle->TakeDamage(10);
  EXPECT_FALSE(hurdle->actualHurdle->activeSelf());
  EXPECT_TRUE(hurdle->expectedHurdle->activeSelf());
  EXPECT_EQ(BreakSounds(), 0);
  hurdle->TakeDamage(10);
  RigidBody& piece = *hurdle->pieces[0]->GetComponent<RigidBody>();
  EXPECT_FALSE(piece.isKinematic());
  Frames(1);  // a physics step applies the push: within 5 of the lift of 1 upward
  const Vec3 v = piece.velocity();
  EXPECT_LE((v - Vec3(0, ZRHurdleBreaker::kPieceLift, 0)).Magnitude(), ZRHurdleBreaker::kPieceImpulse + 0.5f);
  EXPECT_GT(v.Magnitude(), 0.0f);
  ASSERT_EQ(BreakSounds(), 1);
  EXPECT_LT(Vec3::Distance(host().System<AudioSystem>().recentPlays().back().position, {3, 5, 0}), 1e-4f)
      << "at the hurdle's position";
  EXPECT_TRUE(hurdle->pieces[1]->GetComponent<RigidBody>()->isKinematic());
}

TEST_F(Hurdles, OnePiecePerHitAndThresholdsBeyondThePiecesAdvanceSilently) {
  {
    SCOPED_TRACE("a hit of 50 passes two thresholds");
    ZRHurdleBreaker* hurdle = MakeHurdle(3);
    hurdle->TakeDamage(50);
    EXPECT_EQ(Broken(*hurdle), 1);
    EXPECT_EQ(hurdle->currentThresholdIndex, 1);
    hurdle->TakeDamage(1);
    EXPECT_EQ(Broken(*hurdle), 2) << "the next hit catches up";
    hurdle->node().SetActive(false);
  }
  {
    SCOPED_TRACE("two pieces, three thresholds");
    const int before = BreakSounds();
    ZRHurdleBreaker* hurdle = MakeHurdle(2);
    for (int hit = 0; hit < 7; ++hit) hurdle->TakeDamage(10);
    EXPECT_EQ(Broken(*hurdle), 2);
    EXPECT_EQ(hurdle->currentThresholdIndex, 3) << "the third threshold still advances";
    EXPECT_EQ(BreakSounds() - before, 2) << "but breaks nothing, with no sound";
  }
}

TEST_F(Hurdles, BreakingUpWholeThrowsTheRestAndRemovesTheHurdleLater) {
  ZRHurdleBreaker* hurdle = MakeHurdle(3);
  hurdle->TakeDamage(20);  // the first piece is off
  Ref<Node> root = &hurdle->node();
  hurdle->DestroyHurdle();
  EXPECT_EQ(Broken(*hurdle), 3);
  EXPECT_FALSE(root->activeSelf());
  Seconds(ZRHurdleBreaker::kDestroyDelay - 0.5);
  EXPECT_TRUE(root);
  Seconds(1);
  EXPECT_FALSE(root) << "destroyed 5 s later";
}

TEST_F(Hurdles, AMarkerPutsARandomHurdleTemplateInItsPlace) {
  auto* manager = Make("LevelsManager")->AddComponent<LevelsManager>();
  for (const char* name : {"Sandbags", "Crates"}) {
    Node* tmpl = host().AssetScene().CreateNode(name);
    tmpl->AddComponent<ZRHurdleBreaker>();
    manager->Hurdles.emplace_back(tmpl);
  }
  Node* marker = Make("Marker");
  marker->transform.SetPositionAndRotation({4, 0, 9}, Quat::Euler(0, 90, 0));
  marker->SetActive(false);
  marker->AddComponent<HurdleCreator>();
  Random::PushInts({1});
  marker->SetActive(true);
  Frames(1);
  ASSERT_EQ(marker->childCount(), 1u);
  const Node& hurdle = *marker->child(0);
  EXPECT_EQ(hurdle.name.rfind("Crates", 0), 0u);
  EXPECT_LT(Vec3::Distance(hurdle.transform.position(), {4, 0, 9}), 1e-4f);
  EXPECT_LT(Quat::Angle(hurdle.transform.rotation(), marker->transform.rotation()), 0.01f);

  manager->Hurdles.clear();
  Node* bare = Make("BareMarker");
  bare->AddComponent<HurdleCreator>();
  Frames(1);
  EXPECT_EQ(bare->childCount(), 0u) << "no templates: logged, nothing made";
  EXPECT_TRUE(log_.Contains("no hurdle templates"));
}
