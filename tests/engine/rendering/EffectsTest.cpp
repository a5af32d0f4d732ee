/*
 * Checks full-screen camera effects, world and interface particles, and screenshots. Effects are
 * called once a frame while they and their camera are enabled, and leave a record in Graphics that
 * can be counted. Particle nodes are set up while inactive, because activation can start them, and
 * are then stepped through simulated time. World particles follow the game clock, while interface
 * particles go by real time. Screenshots are read back from disk and decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/ScreenCapture.h"
#include "engine/rendering/UiParticleEffect.h"
#include "support/EngineFixture.h"
#include "support/PngRead.h"
#include "support/TempFolder.h"

namespace {

using engine::ParticleSystem;

// A full-screen effect that draws through its material when the shader runs here.
class TintEffect : public engine::Component {
  ENGINE_COMPONENT(TintEffect)
 public:
  engine::MaterialRef material;
  int frames = 0;
  // Both branches copy the source to the destination, so the picture is passed on even without a
  // usable material.
  void OnImageEffect(engine::RenderTexture& source, engine::RenderTexture& destination) override {
    ++frames;
    if (material && material->shader && material->shader->isSupported) {
      engine::Graphics::Blit(source, destination, material, 0);
    } else {
      engine::Graphics::Blit(source, destination);
    }
  }
};

class EffectsTest : public testing_support::EngineTest {};

TEST_F(EffectsTest, ImageEffectsOnACameraRecordOneFullScreenPassPerFrame) {
  engine::Node* camNode = Make("Main Camera");
  camNode->AddComponent<engine::Camera>();
  auto* effect = camNode->AddComponent<TintEffect>();
  effect->material = engine::Material::Make("Tint", engine::Shader::Find("Standard"));
  Frames(3);
  EXPECT_EQ(effect->frames, 3);
  EXPECT_EQ(engine::Graphics::BlitCount(), 3);
  // Only the latest pass is described here. Its frame number must match the current one, which
  // rules out a record left from an earlier frame.
  engine::BlitRecord last = engine::Graphics::LastBlit();
  EXPECT_EQ(last.material, "Tint");
  EXPECT_EQ(last.shader, "Standard");
  EXPECT_EQ(last.width, 1920);
  EXPECT_EQ(last.frame, engine::Time::frameCount());

  effect->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(engine::Graphics::BlitCount(), 3) << "a disabled effect draws nothing";
  effect->SetEnabled(true);
  // The effect itself is enabled again, so the camera alone now keeps it from running.
  camNode->GetComponent<engine::Camera>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(effect->frames, 3) << "nor does one on a disabled camera";
}

struct ParticleCase {
  bool loop;
  // Seconds after the node was activated.
  double at;
  bool playing;
};

TEST_F(EffectsTest, ParticleSystemsPlayForTheirDurationInGameTime) {
  const ParticleCase cases[] = {
      {false, 0.9, true},   // emitting
      {false, 1.3, true},   // done emitting, particles still alive
      {false, 1.6, false},  // the last one has died
      {true, 4.0, true},
  };
  for (const auto& c : cases) {
    engine::Node* node = Make("Muzzle");
    // Enabling starts playback, so the duration and the other settings must be in place before the
    // node becomes active.
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    // Emission ends at 1 s and the last particles live 0.5 s more, so a single run is over at
    // about 1.5 s: still playing at 1.3, finished at 1.6.
    ps->duration = 1;
    ps->loop = c.loop;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 20;
    node->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "plays when enabled";
    Seconds(c.at);
    EXPECT_EQ(ps->isPlaying(), c.playing) << (c.loop ? "looping" : "once") << " at " << c.at;
    host().DestroyNow(node);
  }
}

TEST_F(EffectsTest, StopLetsParticlesDieAndClearRemovesThem) {
  engine::Node* node = Make("Blood");
  node->SetActive(false);
  auto* ps = node->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 10;
  // Five particles at time 0. With 10 a second, one second makes 5 + 10 = 15; the tolerance of one
  // allows for where the frames fall.
  ps->bursts.push_back({0, 5});
  auto* child = Make("Drops", node)->AddComponent<ParticleSystem>();
  child->playOnAwake = false;
  node->SetActive(true);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(child->isPlaying()) << "children play too";
  Seconds(1.0);
  EXPECT_NEAR(ps->particleCount(), 15, 1) << "the burst at 0 and a second at 10 per second";
  // False leaves the children alone. Emission ends, but while particles are alive the system is
  // neither playing nor stopped.
  ps->Stop(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "its particles live on";
  EXPECT_TRUE(child->isPlaying());
  // True includes the children, and clearing removes live particles at once, so the system is
  // stopped without another frame.
  ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(child->particleCount(), 0);

  ps->Play();
  // Pausing freezes the count: in half a second nothing is emitted and nothing dies.
  ps->Pause();
  int before = ps->particleCount();
  Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), before);
  EXPECT_TRUE(ps->isPaused());
}

// The frame leaves a system with nothing to do alone; each way of giving it something brings it back.
TEST_F(EffectsTest, AnIdleSystemIsSteppedAgainOnceItPlaysEmitsOrResumes) {
  struct Case {
    const char* what;
    // Brings an idle system back to work; it may also run frames of its own.
    std::function<void(ParticleSystem&)> wake;
    int liveAfterWake;  // particles right after the wake's first frame
  };
  // Emit adds exactly the number asked for, while playing triggers the burst of two. The expected
  // counts therefore show which of the two happened.
  const Case cases[] = {
      {"emitted while stopped", [](ParticleSystem& p) { p.Emit(3); }, 3},
      {"played", [](ParticleSystem& p) { p.Play(); }, 2},
      {"played while inactive, then activated",
       [this](ParticleSystem& p) {
         // Play on an inactive node must be remembered, since playOnAwake is off and activation
         // alone would not start it.
         p.node().SetActive(false);
         p.Play();
         p.node().SetActive(true);
       },
       2},
      {"paused, then played again",
       [this](ParticleSystem& p) {
         p.Play();
         Frames(1);
         p.Pause();
         // Longer than the 0.4 s lifetime, so the particles would be gone if the pause did not
         // hold them.
         Seconds(1);
         EXPECT_EQ(p.particleCount(), 2) << "paused: nothing dies";
         // Resumes the same run: the count stays 2, where a fresh start beside the old particles
         // would give 4.
         p.Play();
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Node* node = Make("Spark");
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.4f;
    // Without steady emission the burst is the only source, which makes the counts exact.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 2}};
    node->SetActive(true);
    Seconds(1);  // idle all along
    c.wake(*ps);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), c.liveAfterWake);
    // Duration and lifetime add up to 0.6 s, so one second sees the last particle die, but only if
    // the system is being stepped again.
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), 0) << "its particles die in the frames after";
    EXPECT_TRUE(ps->isStopped());
    host().DestroyNow(node);
  }
}

TEST_F(EffectsTest, InterfaceParticlesFlyToTheTargetAndReportCompletionOnceOnRealTime) {
  engine::Node* target = Make("GoldIcon");
  target->transform.SetPosition({500, 900, 0});
  engine::Node* node = Make("CoinEffect");
  node->SetActive(false);
  auto* effect = node->AddComponent<engine::UiParticleEffect>();
  effect->target = target;
  effect->count = 8;
  effect->duration = 1;
  int completions = 0, arrivals = 0;
  effect->onComplete = [&] { ++completions; };
  effect->onParticleArrived = [&](int) { ++arrivals; };
  engine::Time::SetTimeScale(0);  // menus may stop the game clock
  node->SetActive(true);
  Seconds(0.45);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(arrivals, 0) << "with a stagger of one half, the first lands at 0.5625 s";
  // The target is about 1030 units from the origin, so the limit of 1100 catches particles that
  // fly off elsewhere.
  for (const engine::Vec3& p : effect->ParticlePositions()) {
    EXPECT_LT(engine::Vec3::Distance(p, target->transform.position()), 1100.0f);
  }
  // Brings the total to 1.05 s, just past the duration, by which time the eight particles must
  // have landed.
  Seconds(0.6);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(arrivals, 8);
  EXPECT_EQ(completions, 1);
  // A further second shows that completion is not reported again.
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectsTest, ScreenshotsArePngFilesAtAMultipleOfTheScreenSize) {
  testing_support::TempFolder folder;
  engine::Screen::SetResolution(320, 180);
  auto* cam = Make("Main Camera")->AddComponent<engine::Camera>();
  cam->node().tag = "MainCamera";
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = engine::Color(1, 0, 0, 1);
  std::string path = folder.File("shot.png");
  // The factor multiplies both sides: 320 by 180 becomes 1280 by 720.
  ASSERT_TRUE(engine::ScreenCapture::CaptureScreenshot(path, 4));
  std::vector<uint8_t> bytes;
  // ReadAll gives a false value on success, hence the ASSERT_FALSE.
  ASSERT_FALSE(engine::Storage::ReadAll(path, bytes));
  // The PNG signature takes 8 bytes and the header chunk 25. Having more than 33 makes the fixed
  // offsets below valid.
  ASSERT_GT(bytes.size(), 33u);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  // PNG stores numbers with the highest byte first. The casts come before the shifts, so a high
  // byte of 128 or more cannot overflow an int.
  auto be32 = [&](size_t at) {
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
  };
  // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type, so
  // it starts at byte 16; the height is next, at 20.
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
  // Uncompressed, the picture would take 1280 * 720 * 3 = 2,764,800 bytes.
  EXPECT_LT(bytes.size(), 200000u) << "a flat picture compresses";
  const testing_support::DecodedPng png = testing_support::ReadPng(bytes);
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.rgb.size(), 1280u * 720u * 3u);
  // Counting the wrong pixels gives one failure message instead of up to 921,600.
  size_t notRed = 0;
  for (size_t i = 0; i < png.rgb.size(); i += 3) {
    notRed += png.rgb[i] != 255 || png.rgb[i + 1] != 0 || png.rgb[i + 2] != 0;
  }
  EXPECT_EQ(notRed, 0u) << "every pixel is the camera's colour";
  EXPECT_EQ(engine::ScreenCapture::CaptureCount(), 1);

  EXPECT_FALSE(engine::ScreenCapture::CaptureScreenshot(folder.File("missing/dir/shot.png")));
  EXPECT_TRUE(log_.Contains("Screenshot could not be saved"));

  // Wider than a PNG encoder takes: no empty file passed off as a screenshot.
  engine::Screen::SetResolution(200000, 1);
  EXPECT_FALSE(engine::ScreenCapture::CaptureScreenshot(folder.File("wide.png"), 8));
  EXPECT_TRUE(log_.Contains("Screenshot could not be saved: the picture could not be encoded"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("wide.png")));
  // Still 1 after three attempts, because failed captures are not counted.
  EXPECT_EQ(engine::ScreenCapture::CaptureCount(), 1);
}

}  // namespace
