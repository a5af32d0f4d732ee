/*
 * Plays clips through AudioSource, steps the engine by real seconds, and checks when sound ends,
 * freezes or is refused. Each test builds a source, starts it, lets time pass and then reads the
 * source's own state or the list of plays kept by AudioSystem. Expected values are arithmetic on
 * clip length, pitch, delay and pauses, and the check times sit a little to either side of the
 * moment a clip should end, so that frame rounding cannot decide the result.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/audio/Audio.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;

class AudioTest : public testing_support::EngineTest {
 protected:
  // The source comes back silent: the tests start it themselves, so time counts from their own
  // call and not from this one.
  AudioSource* MakeSource(float clipLength, float pitch = 1, bool loop = false) {
    auto* source = Make("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::Make("shot", clipLength);
    source->SetPitch(pitch);
    source->loop = loop;
    return source;
  }
};

struct PlayingCase {
  float pitch;
  double checkAt;  // real seconds after Play
  bool playing;
  // Comes last and has a default, so that cases at normal speed can leave it out.
  float timeScale = 1;
};

class IsPlayingFollowsLengthAndPitch : public AudioTest, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(IsPlayingFollowsLengthAndPitch, ForAOneSecondClip) {
  const PlayingCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  AudioSource* source = MakeSource(1.0f, c.pitch);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Seconds(c.checkAt);
  EXPECT_EQ(source->isPlaying(), c.playing)
      << "pitch " << c.pitch << " at " << c.checkAt << " s, time scale " << c.timeScale;
}

// The clip lasts 1 / |pitch| real seconds: pitch 2 ends it at 0.5 s, so it plays at 0.45 s and is
// over at 0.55 s, and pitch 0.5 stretches it to 2 s. Pitch -2 is over by 0.55 s just as 2 is.
INSTANTIATE_TEST_SUITE_P(Cases, IsPlayingFollowsLengthAndPitch,
                         ::testing::Values(PlayingCase{1, 0.9, true}, PlayingCase{1, 1.05, false},
                                           PlayingCase{2, 0.45, true}, PlayingCase{2, 0.55, false},
                                           PlayingCase{-2, 0.55, false}, PlayingCase{0.5, 1.9, true},
                                           // Sound runs in real time: a stopped or slowed game does not
                                           // hold a clip; a pitch lowered to follow slow motion does.
                                           PlayingCase{1, 0.9, true, 0}, PlayingCase{1, 1.05, false, 0},
                                           PlayingCase{1, 1.05, false, 0.05f}, PlayingCase{0.5, 1.9, true, 0.2f},
                                           PlayingCase{0.5, 2.05, false, 0.2f}));

TEST_F(AudioTest, ALoopingClipKeepsPlayingAndItsTimeWraps) {
  AudioSource* source = MakeSource(1.0f, 1, true);
  source->Play();
  Seconds(2.5);
  EXPECT_TRUE(source->isPlaying());
  // 2.5 s into a 1 s loop is two full rounds and a half, so the time reads 0.5 and not 2.5.
  EXPECT_NEAR(source->time(), 0.5f, 0.05f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PitchChangedMidwayOnlySpeedsUpTheRest) {
  AudioSource* source = MakeSource(1.0f);
  source->Play();
  Seconds(0.5);
  source->SetPitch(2);  // 0.5 s of clip left at double speed: 0.25 s
  Seconds(0.2);
  EXPECT_TRUE(source->isPlaying());
  // Now 0.3 s have passed since the pitch change, more than the 0.25 s that were left.
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndAreRecorded) {
  AudioSource* source = MakeSource(0.2f);
  auto longShot = AudioClip::Make("reload", 1.0f);
  source->volume = 0.5f;
  source->PlayOneShot(longShot, 0.5f);
  // Started after the one-shot and much shorter: the main clip ends at 0.2 s and the one-shot at 1
  // s. At 0.5 s only the one-shot can keep isPlaying() true, and at 1.1 s both are over.
  source->Play();
  Seconds(0.5);
  EXPECT_TRUE(source->isPlaying()) << "the one-shot still runs after the main clip ended";
  Seconds(0.6);
  EXPECT_FALSE(source->isPlaying());

  EXPECT_EQ(source->playCount(), 2);
  EXPECT_EQ(source->lastClip()->name, "shot");
  auto& sound = host().System<AudioSystem>();
  ASSERT_EQ(sound.playCount(), 2);
  EXPECT_TRUE(sound.recentPlays()[0].oneShot);
  // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25. The oldest play comes
  // first, so index 0 is the one-shot.
  EXPECT_FLOAT_EQ(sound.recentPlays()[0].volume, 0.25f);
  EXPECT_EQ(sound.CountPlays("reload"), 1);
}

TEST_F(AudioTest, ListenerPauseFreezesPlayHeadsAndMasterVolumeMarksPlaysMuted) {
  AudioSource* source = MakeSource(1.0f);
  source->Play();
  Seconds(0.5);
  AudioListener::SetPaused(true);
  Seconds(2);
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  AudioListener::SetPaused(false);
  // The head is now at 0.5 + 0.3 = 0.8 s of a 1 s clip. Had the 2 s pause counted, the clip would
  // have ended long before.
  Seconds(0.3);
  EXPECT_TRUE(source->isPlaying());

  AudioListener::SetVolume(0);
  EXPECT_EQ(AudioListener::Volume(), 0);
  // A play at master volume 0 is still recorded, with the muted mark.
  source->Play();
  EXPECT_TRUE(host().System<AudioSystem>().recentPlays().back().muted);
  AudioListener::SetVolume(3);
  EXPECT_EQ(AudioListener::Volume(), 1) << "clamped";
}

TEST_F(AudioTest, DelaysAndClipAtPointNodesCountRealTimeAndHoldDuringTheListenerPause) {
  engine::Time::SetTimeScale(0);
  AudioSource* delayed = MakeSource(1.0f);
  delayed->PlayDelayed(0.5f);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(delayed->time(), 0) << "not started yet";
  // 0.7 s since the call less the 0.5 s delay leaves the head at 0.2 s.
  Seconds(0.3);
  EXPECT_NEAR(delayed->time(), 0.2f, 0.02f);

  engine::Ref<engine::Node> step(&AudioSource::PlayClipAtPoint(AudioClip::Make("step", 0.5f), {}, 1)->node());
  Seconds(0.3);
  AudioListener::SetPaused(true);
  // Longer than the whole 0.5 s clip, so the node would be gone by now if the pause did not hold
  // it. The 0.3 s before and the 0.3 s after add up to 0.6 s of sound, which is enough to end it.
  Seconds(1);
  EXPECT_TRUE(step) << "the pause holds its sound";
  AudioListener::SetPaused(false);
  Seconds(0.3);
  EXPECT_FALSE(step) << "gone once its sound ended, at time scale 0 too";
}

TEST_F(AudioTest, ADisabledSourceStopsAndRefusesToPlay) {
  AudioSource* source = MakeSource(1.0f);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // Still 1, from the first Play: a refused play is not counted.
  EXPECT_EQ(source->playCount(), 1);
  EXPECT_TRUE(log_.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioTest, PlayOnEnableStartsTheClipWhenTheNodeIsActivated) {
  engine::Node* node = Make("Ambience");
  // Switched off before the source is added, so that SetActive(true) below is what starts the
  // sound, with the clip already in place. No flag is set for this: it is what a source does by
  // default.
  node->SetActive(false);
  auto* source = node->AddComponent<AudioSource>();
  source->clip = AudioClip::Make("wind", 3);
  node->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ClipAtPointPlaysFromATemporaryNodeThatGoesAway) {
  AudioSource* source = AudioSource::PlayClipAtPoint(AudioClip::Make("step", 0.5f), {1, 2, 3}, 0.75f);
  ASSERT_NE(source, nullptr);
  engine::Ref<engine::Node> node(&source->node());
  const auto& play = host().System<AudioSystem>().recentPlays().back();
  EXPECT_EQ(play.position, engine::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(play.volume, 0.75f);
  EXPECT_TRUE(play.oneShot);
  Seconds(0.3);
  EXPECT_TRUE(node);
  // 0.7 s in all, past the 0.5 s clip, so the Ref to the node now tests false.
  Seconds(0.4);
  EXPECT_FALSE(node);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1), nullptr);
}

}  // namespace
