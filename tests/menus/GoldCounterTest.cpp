/*
 * Checks the counters that run a gold label from an old amount to a new one. The first test calls
 * the step function directly, and RunCount then drives a NumberAnimatorScript in a host of its own
 * at several frame lengths, collecting what the label showed. The GoldLabels tests use the shared
 * menu host instead, because they read the player record and depend on waits. There the record is
 * filled in before the component that reads it is set up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MenuFixture.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"
#include "menus/CoinHandler.h"
#include "menus/NoIncreamentor.h"
#include "menus/NumberAnimatorScript.h"

using engine::Node;

namespace {

// A step is rate * dt * |desired - initial|, taken from the whole distance and not from what is
// left, so 2 * 0.125 * 300 moves 75. From 1225 that lands on 1300; from 1290 it would give 1365,
// and the result is set back to 1300. With start equal to target the step is 0, so the stray 40
// has to be put on 10 directly.
TEST(CoinCount, EndsExactlyOnItsTargetWhetherAStepLandsOnItOrPassesIt) {
  struct Case {
    float current, initial, desired, rate, dt;
    bool finished;
    float after;
  };
  const Case cases[] = {
      {1225, 1000, 1300, 2, 0.125f, true, 1300},   // lands exactly on the target
      {1150, 1000, 1300, 2, 0.125f, false, 1225},  // one step short
      {1290, 1000, 1300, 2, 0.125f, true, 1300},   // passes it
      {1300, 1000, 1300, 2, 0.125f, true, 1300},   // already there (a count of 0 too)
      {825, 1200, 700, 2, 0.125f, true, 700},      // falling, lands exactly
      {1200, 1200, 700, 2, 0.1f, false, 1100},     // falling, first step
      {40, 10, 10, 2, 0.1f, true, 10},             // start equals target but the value moved away
  };
  for (const Case& c : cases) {
    float current = c.current;
    EXPECT_EQ(AdvanceCoinCount(current, c.initial, c.desired, c.rate, c.dt), c.finished) << c.current;
    EXPECT_FLOAT_EQ(current, c.after) << c.current;
  }
}

// Counting in a host whose frames last `frameStep` seconds.
struct CountRun {
  int frames = 0;
  // One reading per frame, taken after the step, so the last entry is what the label showed when
  // counting ended.
  std::vector<int> shown;
  bool soundPlaying = false;
  bool counting = false;
};

// The host is local and dies on return, so the result carries plain values and no pointers to
// nodes. initial comes before amount here, while AddRemoveGold takes the amount first.
CountRun RunCount(double frameStep, int initial, int amount, int maxFrames = 200) {
  engine::EngineSettings settings;
  settings.frameStep = frameStep;
  engine::Engine host(settings);
  Node* n = host.CreateNode("Gold");
  auto* label = n->AddComponent<engine::Label>();
  auto* sound = n->AddComponent<engine::AudioSource>();
  sound->playOnEnable = false;
  // A looping clip does not end by itself, so silence after the run means that the counter stopped
  // it.
  sound->loop = true;
  sound->clip = engine::AudioClip::Make("Coins", 0.3f);
  auto* counter = n->AddComponent<NumberAnimatorScript>();
  counter->goldTextGui = label;
  counter->CoinSound = sound;
  counter->AddRemoveGold(amount, initial);
  CountRun run;
  // The frame cap turns a count that never ends into counting == true instead of a hanging test.
  while (counter->_startAddingCoins && run.frames < maxFrames) {
    host.Step();
    ++run.frames;
    run.shown.push_back(std::stoi(label->text));
  }
  run.counting = counter->_startAddingCoins;
  run.soundPlaying = sound->isPlaying();
  return run;
}

TEST(NumberAnimator, CountsEndOnTheTargetAndStopTheSoundForEveryFrameStep) {
  struct Case {
    double frameStep;
    // At rate 2 a count takes half a second, so 0.125 s frames need 4. The 1/60 and 1/30 cases
    // allow one frame more than 30 and 15, since rounding can leave the sum just short of the
    // target.
    int initial, amount, framesAtMost;
  };
  const Case cases[] = {
      {0.125, 1000, 300, 4},    // 75 a step: lands exactly on 1300
      {0.0625, 1000, 300, 8},   // 37.5 a step: lands exactly
      {1.0 / 60, 1000, 300, 31},
      {0.1, 1000, 300, 5},      // passes it
      {0.125, 1200, -500, 4},   // a spend, landing exactly on 700
      {1.0 / 30, 1200, -500, 16},
  };
  for (const Case& c : cases) {
    const CountRun run = RunCount(c.frameStep, c.initial, c.amount);
    SCOPED_TRACE(c.frameStep);
    EXPECT_FALSE(run.counting);
    EXPECT_FALSE(run.soundPlaying);
    EXPECT_LE(run.frames, c.framesAtMost);
    ASSERT_FALSE(run.shown.empty());
    EXPECT_EQ(run.shown.back(), c.initial + c.amount);
    for (size_t i = 1; i < run.shown.size(); ++i) {
      EXPECT_EQ(run.shown[i] > run.shown[i - 1], c.amount > 0) << "moves one way only";
    }
  }
}

// An amount of 0 still starts the count, and its first frame writes 900, clears the flag and stops
// the sound.
TEST(NumberAnimator, ACountOfNothingEndsAtOnceAndStopsItsSound) {
  const CountRun run = RunCount(1.0 / 60, 900, 0);
  EXPECT_EQ(run.frames, 1);
  EXPECT_EQ(run.shown, std::vector<int>{900});
  EXPECT_FALSE(run.soundPlaying);
}

class GoldLabels : public testing_support::MenuTest {};

TEST_F(GoldLabels, AWaitedCountHoldsItsStartUntilTheWaitIsOver) {
  MakeHolder();
  // 1234 differs from both the start 1000 and the target 1300, so a write to the label during the
  // wait would show.
  record().PlayerGold = 1234;
  Node* n = Make("Gold");
  auto* label = n->AddComponent<engine::Label>();
  auto* counter = n->AddComponent<NumberAnimatorScript>();
  counter->goldTextGui = label;
  counter->SetInitialGold();
  EXPECT_EQ(label->text, "1234");

  counter->StartRoutine(counter->AddRemoveGoldByWait(300, 1000, 1));
  EXPECT_FLOAT_EQ(counter->currentNumber, 1000.0f) << "start and target are set at once";
  Seconds(0.9);
  EXPECT_FALSE(counter->_startAddingCoins);
  EXPECT_EQ(label->text, "1234") << "the label is written only while counting";
  Seconds(0.2);
  EXPECT_TRUE(counter->_startAddingCoins);
  Seconds(0.6);
  EXPECT_EQ(label->text, "1300");
}

TEST_F(GoldLabels, TheCoinDisplayAddsTheGrantAndCountsAfterItsEffect) {
  MakeHolder();
  record().PlayerGold = 1000;
  Node* n = Make("CoinHandler");
  // Activation already writes the total to the label, so the node stays off until the references
  // are set.
  n->SetActive(false);
  auto* handler = n->AddComponent<CoinHandler>();
  handler->totalGoldText = Make("Total", n)->AddComponent<engine::Label>();
  Node* counterNode = Make("Counter", n);
  auto* counter = counterNode->AddComponent<NoIncreamentor>();
  counter->goldText = handler->totalGoldText;
  handler->noIncreamentor = counter;
  handler->coin1xAnimation = Make("Coin1x", n);
  handler->coin3xAnimation = Make("Coin3x", n);
  handler->coin1xAnimation->SetActive(false);
  handler->coin3xAnimation->SetActive(false);
  n->SetActive(true);
  EXPECT_EQ(CoinHandler::instance.Get(), handler);
  EXPECT_EQ(handler->totalGoldText->text, "1000");

  handler->OnGoldAddition(300, true);
  EXPECT_EQ(record().PlayerGold, 1300) << "added at once, saved by the caller";
  EXPECT_EQ(handler->initailGold, 1000);
  // The samples bracket two delays: the effect appears between 0.4 and 0.6 s, and the count starts
  // between 2.5 and 2.7 s after the grant.
  Seconds(0.4);
  EXPECT_FALSE(handler->coin3xAnimation->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(handler->coin3xAnimation->activeSelf());
  EXPECT_FALSE(handler->coin1xAnimation->activeSelf());
  Seconds(1.9);
  EXPECT_FALSE(counter->_startAddingCoins);
  Seconds(0.2);
  EXPECT_TRUE(log_.Contains(" initial1000goldAmount 300"));
  Seconds(1.1);
  EXPECT_EQ(handler->totalGoldText->text, "1300");
}

TEST_F(GoldLabels, TheSingleAmountEntryOnlyRestartsTheCountItHas) {
  Node* n = Make("Counter");
  auto* counter = n->AddComponent<NoIncreamentor>();
  counter->goldText = Make("Text", n)->AddComponent<engine::Label>();
  counter->AddRemoveGold(500, 100);
  Seconds(1.1);
  EXPECT_EQ(counter->goldText->text, "600");
  // The overload without a start value ignores its amount: the target stays 100 + 500 = 600, so
  // the restarted count is already there and ends within one frame.
  counter->AddRemoveGold(9999);
  EXPECT_FLOAT_EQ(counter->_desiredNumber, 600.0f);
  Frames(1);
  EXPECT_FALSE(counter->_startAddingCoins);
  EXPECT_EQ(counter->goldText->text, "600");
}

}  // namespace
