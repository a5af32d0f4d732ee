/*
 * Runs the FillBar routine on an image, a label and a looping sound, and judges it by what was
 * noted after each frame. Run starts the routine and fills three parallel lists, which the tests
 * then read for range, direction, label text and the sound's start and stop.
 */
#include <gtest/gtest.h>

#include "core/MConstants.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FillBar : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Node* n = Make("Bar");
    image_ = n->AddComponent<Image>();
    label_ = n->AddComponent<Label>();
    label_->text = "untouched";
    audio_ = n->AddComponent<AudioSource>();
    audio_->playOnEnable = false;
    // The clip lasts one second and loops, so it does not run out by itself: silence at the end
    // means that the routine stopped it.
    audio_->loop = true;
    audio_->clip = AudioClip::Make("Fill", 1.0f);
    Frames(1);
  }
  // Runs the bar to its end, noting the fill and the label after every frame.
  void Run(float seconds, float from, float to, bool withAudio = true) {
    handle_ = image_->StartRoutine(MConstants::FillBar(image_, seconds, from, to, label_,
                                                       withAudio ? Ref<AudioSource>(audio_) : Ref<AudioSource>()));
    // Noted before the first frame, so index 0 holds what the routine did inside StartRoutine. The
    // zero duration test depends on this.
    Note();
    // The limit of 600 frames turns a routine that never ends into a failed check instead of a
    // hanging test.
    for (int i = 0; i < 600 && handle_.Running(); ++i) {
      Frames(1);
      Note();
    }
    EXPECT_FALSE(handle_.Running());
  }
  void Note() {
    fills_.push_back(image_->fillAmount());
    labels_.push_back(label_->text);
    playing_.push_back(audio_->isPlaying());
  }

  Image* image_ = nullptr;
  Label* label_ = nullptr;
  AudioSource* audio_ = nullptr;
  RoutineHandle handle_;
  std::vector<float> fills_;
  std::vector<std::string> labels_;
  std::vector<bool> playing_;
};

TEST_F(FillBar, AZeroDurationSetsTheEndAtOnceWithoutWritingTheLabel) {
  image_->SetFillAmount(0.1f);
  Run(0.0f, 0.2f, 0.6f);
  EXPECT_FLOAT_EQ(fills_.front(), 0.6f) << "set in the first step";
  EXPECT_EQ(labels_.back(), "untouched");
  EXPECT_EQ(audio_->playCount(), 1) << "the sound started";
  EXPECT_FALSE(playing_.front()) << "and stopped in the same step";
}

TEST_F(FillBar, FillsUpWithinItsRangeShowingWholePercentsWhileTheSoundPlays) {
  Run(1.0f, 0.2f, 0.7f);
  // One second gives about 60 notes; this makes sure that the loop below has something to check.
  ASSERT_GT(fills_.size(), 50u);
  for (size_t i = 0; i < fills_.size(); ++i) {
    EXPECT_GE(fills_[i], 0.2f) << i;
    EXPECT_LE(fills_[i], 0.7f) << i;
    if (i > 0) {
      EXPECT_GE(fills_[i], fills_[i - 1]) << i;
    }
    // std::stoi stops at the percent sign, and the text is then rebuilt from the number, so "45%"
    // passes while "45.5%" fails.
    const int percent = std::stoi(labels_[i]);
    EXPECT_LE(percent, 70) << labels_[i];
    EXPECT_EQ(labels_[i], std::to_string(percent) + "%");
  }
  EXPECT_FLOAT_EQ(fills_.back(), 0.7f);
  EXPECT_TRUE(playing_[fills_.size() / 2]);
  EXPECT_FALSE(playing_.back());
}

TEST_F(FillBar, CountsDownAndTruncatesThePercent) {
  Run(0.5f, 0.8f, 0.3f, false);
  for (size_t i = 1; i < fills_.size(); ++i) EXPECT_LE(fills_[i], fills_[i - 1]) << i;
  EXPECT_FLOAT_EQ(fills_.back(), 0.3f);
  EXPECT_EQ(audio_->playCount(), 0) << "no sound given, none played";

  fills_.clear();
  labels_.clear();
  // 0.999 is 99.9 percent: truncating shows 99%, where rounding would show 100%.
  Run(0.5f, 0.999f, 0.999f, false);
  EXPECT_EQ(labels_.back(), "99%");
}

}  // namespace
