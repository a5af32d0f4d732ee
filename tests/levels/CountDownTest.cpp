/*
 * Checks two timed images: a ten-second countdown that hides its node at zero, and a bar that
 * fills over two seconds. The countdown needs OnReset before its node is shown, since without a
 * reset it has no time left. Both are driven by running frames, and the tests compare the label
 * and fill amount with the engine clock.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/ZRCountDownImage.h"
#include "levels/ZRFillImageWithTime.h"
#include "support/EngineFixture.h"

using testing_support::EngineTest;

namespace {

// The countdown, its image and the overlay share one node, so hiding the overlay hides them
// together.
class CountDown : public EngineTest {
 protected:
  CountDown() {
    overlay_ = Make("ArrowWait");
    count_ = overlay_->AddComponent<ZRCountDownImage>();
    count_->timerImage = overlay_->AddComponent<engine::Image>();
    count_->timerText = Make("Seconds", overlay_)->AddComponent<engine::Label>();
    overlay_->SetActive(false);  // the arrow strike shows it with a reset
  }
  /// Runs until game time reaches `t` (the frame that passes it included).
  void Until(double t) { engine_->RunUntil([&] { return host().clock().time >= t; }, 100); }

  engine::Node* overlay_ = nullptr;
  ZRCountDownImage* count_ = nullptr;
};

}  // namespace

TEST_F(CountDown, CountsWholeSecondsDownInGameTimeThenHides) {
  // Starts at 5 s rather than at zero, so the ten seconds must be counted from the reset and end
  // at 15 s.
  Until(5.0);
  count_->OnReset();
  overlay_->SetActive(true);
  Frames(1);
  EXPECT_EQ(count_->timerText->text, "10");
  // 2.5 s have gone and 7.5 s remain: the label rounds up to 8 and the image is three quarters
  // full.
  Until(7.5);
  EXPECT_EQ(count_->timerText->text, "8");
  EXPECT_NEAR(count_->timerImage->fillAmount(), 0.75f, 0.01f);
  Until(14.2);
  EXPECT_EQ(count_->timerText->text, "1");
  ASSERT_TRUE(RunUntil([&] { return count_->timerText->text != "1"; }, 2));
  EXPECT_TRUE(overlay_->activeSelf());
  EXPECT_EQ(count_->timerText->text, "0") << "the frame that reaches zero writes its own value";
  // Allows one and a half frames at 60 frames a second.
  EXPECT_NEAR(host().clock().time, 15.0, 1.5 / 60);
  Frames(1);
  EXPECT_EQ(count_->timerText->text, "0s");
  EXPECT_FLOAT_EQ(count_->timerImage->fillAmount(), 0);
  EXPECT_FALSE(overlay_->activeSelf());
}

TEST_F(CountDown, FollowsTheTimeScaleAndHidesAtOnceWithoutAReset) {
  engine::Time::SetTimeScale(0.5f);
  count_->OnReset();
  overlay_->SetActive(true);
  Seconds(19.9);
  EXPECT_TRUE(overlay_->activeSelf()) << "10 s of game time take 20 s at half speed";
  Seconds(0.2);
  EXPECT_FALSE(overlay_->activeSelf());

  engine::Node* fresh = Make("Fresh");
  auto* idle = fresh->AddComponent<ZRCountDownImage>();
  idle->timerText = Make("Seconds", fresh)->AddComponent<engine::Label>();
  Frames(1);
  EXPECT_EQ(idle->timerText->text, "0s");
  EXPECT_FALSE(fresh->activeSelf());
}

TEST_F(CountDown, AFillBarIsFullAfterItsDurationAndThenStops) {
  engine::Node* n = Make("Bar");
  auto* fill = n->AddComponent<ZRFillImageWithTime>();
  fill->barImage = n->AddComponent<engine::Image>();
  fill->barImage->SetFillAmount(0);
  // Half of the two seconds; the next step passes the end, where the fill stops at 1 and its
  // routine finishes.
  Seconds(1.0);
  EXPECT_NEAR(fill->barImage->fillAmount(), 0.5f, 0.02f);
  Seconds(1.05);
  EXPECT_FLOAT_EQ(fill->barImage->fillAmount(), 1);
  EXPECT_EQ(host().RunningRoutineCount(), 0u);
}
