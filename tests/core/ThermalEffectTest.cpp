/*
 * Drives a thermal view camera effect through the engine fixture and checks what it draws, which
 * sound it plays and how it behaves when its shader is not supported. Each test registers the
 * shader as supported or not, then builds the camera, because the effect reacts to that support as
 * early as its creation. Frames are then stepped and the results read from the global blit record,
 * the effect's material and the fixture's audio source.
 */
#include "core/ThermalNightVisionImageEffect.h"

#include <gtest/gtest.h>

#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "support/EngineFixture.h"

namespace {

using Effect = ThermalNightVisionImageEffect;

class Thermal : public testing_support::EngineTest {
 protected:
  // Shader support outlives a single test, so it is put back here; otherwise the test that
  // registers false would leave the effect unsupported for whatever runs next.
  ~Thermal() override { Effect::RegisterShader(true); }
  Effect* MakeCamera() {
    engine::Node* n = Make("MainCamera");
    // The node stays inactive until the camera, the audio source and the clip are in place, so the
    // effect first becomes active with its setup complete.
    n->SetActive(false);
    n->AddComponent<engine::Camera>();
    source_ = n->AddComponent<engine::AudioSource>();
    source_->playOnEnable = false;
    auto* effect = n->AddComponent<Effect>();
    effect->thermalActivateSound = engine::AudioClip::Make("ThermalOn", 0.4f);
    n->SetActive(true);
    return effect;
  }
  engine::AudioSource* source_ = nullptr;
};

TEST_F(Thermal, EachFrameSetsTheSevenParametersAndOneKeywordAndDrawsOnePassThroughTheShader) {
  Effect::RegisterShader(true);
  Effect* effect = MakeCamera();
  effect->type = Effect::TYPE::COLOR;
  effect->threshold = 0.3f;
  // The blit count is a running total, so only the difference counts: two frames must add exactly
  // two.
  const int64_t before = engine::Graphics::BlitCount();
  Frames(2);
  EXPECT_EQ(engine::Graphics::BlitCount(), before + 2);
  const engine::BlitRecord last = engine::Graphics::LastBlit();
  EXPECT_EQ(last.shader, Effect::kShaderName);
  EXPECT_EQ(last.pass, 0);
  const engine::Material& m = *effect->material();
  EXPECT_FLOAT_EQ(m.GetFloat("_Threshold"), 0.3f);
  EXPECT_FLOAT_EQ(m.GetFloat("_HotIntensity"), 2);
  EXPECT_FLOAT_EQ(m.GetFloat("_ColdIntensity"), 2);
  EXPECT_EQ(m.GetColor("_ColdColor"), (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(m.GetColor("_MidColor"), (engine::Color{1, 1, 0, 1}));
  EXPECT_EQ(m.GetColor("_HotColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(m.GetColor("_TypeColorValue"), (engine::Color{0.76f, 0.247f, 0.509f, 1}));
  EXPECT_TRUE(m.IsKeywordEnabled("TYPE_COLOR"));
  EXPECT_FALSE(m.IsKeywordEnabled("TYPE_LUMINANCE"));
  effect->type = Effect::TYPE::LUMINANCE;
  Frames(1);
  EXPECT_TRUE(m.IsKeywordEnabled("TYPE_LUMINANCE"));
  EXPECT_FALSE(m.IsKeywordEnabled("TYPE_COLOR"));
}

TEST_F(Thermal, SwitchingTheViewOnPlaysTheSoundEachTime) {
  Effect::RegisterShader(true);
  Effect* effect = MakeCamera();
  // Switching the node on in MakeCamera may already have played the sound, so the loop counts from
  // here.
  const int plays = source_->playCount();
  for (int i = 1; i <= 3; ++i) {
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    EXPECT_EQ(source_->playCount(), plays + i);
    EXPECT_EQ(source_->lastClip()->name, "ThermalOn");
  }
}

TEST_F(Thermal, WithoutShaderSupportTheEffectSwitchesItselfOffAndTheScreenStaysAsItWas) {
  Effect::RegisterShader(false);
  Effect* effect = MakeCamera();
  EXPECT_FALSE(effect->enabled()) << "off at creation";
  const int64_t before = engine::Graphics::BlitCount();
  effect->SetEnabled(true);  // the HUD's thermal button
  Frames(2);
  EXPECT_FALSE(effect->enabled());
  EXPECT_EQ(engine::Graphics::BlitCount(), before) << "nothing drawn";
}

}  // namespace
