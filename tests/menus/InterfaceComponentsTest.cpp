// The small interface components: the typewriter text and the blinking image.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/BlinkImage.h"
#include "menus/UITextTypeWriter.h"
#include "support/EngineFixture.h"

namespace {

class InterfaceComponents : public testing_support::EngineTest {
 protected:
  // The node is switched on last because typing begins on activation, when the label must already
  // hold the whole text and the sound must be linked.
  UITextTypeWriter& Typewriter(const std::string& text) {
    engine::Node* n = Make("Story");
    n->SetActive(false);
    n->AddComponent<engine::Label>()->text = text;
    auto* sound = n->AddComponent<engine::AudioSource>();
    sound->playOnEnable = false;
    sound->loop = true;
    sound->clip = engine::AudioClip::Make("Typing", 1);
    auto* typewriter = n->AddComponent<UITextTypeWriter>();
    typewriter->typeWriterSound = sound;
    n->SetActive(true);
    return *typewriter;
  }
  static std::string Shown(const UITextTypeWriter& t) { return t.node().GetComponent<engine::Label>()->text; }
  static bool Typing(const UITextTypeWriter& t) { return t.node().GetComponent<engine::AudioSource>()->isPlaying(); }
};

TEST_F(InterfaceComponents, ATypewriterTypesOneCharacterEverySixHundredthsAndStopsItsSound) {
  UITextTypeWriter& t = Typewriter("Hé");
  EXPECT_EQ(Shown(t), "H") << "the first letter at once";
  EXPECT_TRUE(Typing(t));
  // 0.07 s is just over one step of 0.06 s, so each wait covers one step. The sound stops on the
  // step after the last letter, not together with it.
  Seconds(0.07);
  EXPECT_EQ(Shown(t), "Hé") << "a letter of two bytes comes whole";
  EXPECT_TRUE(Typing(t));
  Seconds(0.07);
  EXPECT_FALSE(Typing(t));
}

TEST_F(InterfaceComponents, ATypewriterHiddenHalfWayTypesTheWholeStoryAgain) {
  UITextTypeWriter& t = Typewriter("Hunt");
  Seconds(0.07);
  ASSERT_EQ(Shown(t), "Hu");
  t.node().SetActive(false);
  t.node().SetActive(true);
  Seconds(0.3);
  EXPECT_EQ(Shown(t), "Hunt");
}

TEST_F(InterfaceComponents, ABlinkingImagePausesAfterItsThirdOrFourthBlinkOnlyWithPausesOn) {
  for (const bool pauses : {false, true}) {
    SCOPED_TRACE(pauses);
    // Both passes start from the same seed, so the pause setting is what differs between them.
    engine::Random::Seed(3);
    engine::Node* n = Make("Blink");
    n->SetActive(false);
    auto* blink = n->AddComponent<BlinkImage>();
    blink->flashingText = Make("Hand", n)->AddComponent<engine::Image>();
    blink->isBlinkWithInterVal = pauses;
    n->SetActive(true);
    // Whether the image shows, sampled every quarter second over 8 s.
    std::vector<bool> shown;
    for (int i = 0; i < 32; ++i) {
      shown.push_back(blink->flashingText->node().activeSelf());
      Seconds(0.25);
    }
    int longestOff = 0;
    for (size_t i = 0, run = 0; i < shown.size(); ++i) {
      // Counts samples in a row with the image off; a visible sample sets the run back to 0.
      run = shown[i] ? 0 : run + 1;
      longestOff = std::max(longestOff, static_cast<int>(run));
    }
    if (pauses) {
      // 2.5 s covers about ten quarter-second samples; nine leaves one for a switch that falls at
      // the edge of a sample.
      EXPECT_GE(longestOff, 9) << "2.5 s off: the half second and the pause";
    } else {
      EXPECT_EQ(longestOff, 2) << "never more than half a second off";
    }
    // Both passes share one host, so the first blinker is switched off before the next is built.
    n->SetActive(false);
  }
}

}  // namespace
