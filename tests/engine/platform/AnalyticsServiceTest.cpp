/*
 * Checks how analytics events become JSON lines in a file, and when the service accepts them. A
 * dependency check runs first: its worker sets the availability flag, and the completion callback
 * follows on the main thread in the next frame. Until the check has succeeded, LogEvent throws.
 * Tests either hold the worker at a gate to look at the state in between, or use MakeReady to get
 * past the check. Storage is pointed at a temporary folder, and the lines are read back from
 * there.
 */
#include "engine/platform/AnalyticsService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/Device.h"
#include "engine/Storage.h"
#include "support/AnalyticsLines.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using engine::AnalyticsError;
using engine::AnalyticsService;
using testing_support::AnalyticsLines;
using testing_support::EventLine;

// Holds a dependency check open on its worker until the test lets it finish.
class CheckGate {
 public:
  ~CheckGate() { Open(-1); }  // never leave a worker blocked behind a failed test
  // Runs on the worker. The predicate covers an Open that came before this call as well as
  // spurious wake-ups, so neither a lost signal nor an early return is possible.
  int Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return open_; });
    return status_;
  }
  // The first status wins and later calls change nothing. A test that opened the gate with 0 keeps
  // that result when the fixture and the gate's destructor call this again with -1.
  void Open(int status) {
    {
      // The inner scope releases the mutex before notifying, so the woken worker need not wait for
      // it again.
      std::lock_guard lock(mutex_);
      if (open_) return;
      open_ = true;
      status_ = status;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
  // Guarded by mutex_ and meaningful only once open_ is true.
  int status_ = 0;
};

class AnalyticsServiceTest : public testing_support::EngineTest {
 protected:
  // Members are constructed before this body runs, so temp_ already has its path here.
  AnalyticsServiceTest() { engine::Storage::SetDataFolder(temp_.Path()); }
  // The gate opens first, so that a worker still waiting can return. The storage and device
  // settings are process-wide; the file system in particular may still point at an object local to
  // a finished test.
  ~AnalyticsServiceTest() override {
    gate_.Open(-1);
    engine::Storage::SetFileSystem(nullptr);
    engine::Storage::SetDataFolder("");
    engine::Device::Reset();
  }
  AnalyticsService& service() { return host().System<AnalyticsService>(); }
  // Takes the service through a successful check. The wait makes it available and the frame
  // delivers the completion, so a caller's components also run for exactly one frame here.
  void MakeReady() {
    service().CheckAndFixDependencies(nullptr);
    service().WaitForDependencyCheck();
    Frames(1);
    ASSERT_TRUE(service().available());
  }

  testing_support::TempFolder temp_{"ombrelux-analytics"};
  CheckGate gate_;
};

// Throws from its per-frame hook, the way a fault in game code would.
class Thrower : public engine::Component {
  ENGINE_COMPONENT(Thrower)
 public:
  void OnFrame() override { throw std::runtime_error("boom in a frame"); }
};

// Shows that the loop keeps running after another component has thrown.
class FrameCounter : public engine::Component {
  ENGINE_COMPONENT(FrameCounter)
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

TEST_F(AnalyticsServiceTest, DependencyCheckEndsOnAWorkerAndCallsBackOnTheMainThreadNextFrame) {
  engine::AnalyticsServiceSettings settings;
  // The replacement check blocks on the worker until the gate opens, and the gate's status becomes
  // its result.
  settings.dependencyCheck = [this] { return gate_.Wait(); };
  service().Configure(settings);
  std::vector<int> statuses;
  std::thread::id calledOn;
  service().CheckAndFixDependencies([&](int status) {
    statuses.push_back(status);
    calledOn = std::this_thread::get_id();
  });
  // Frames go on while the check hangs, so the main loop does not wait for the worker.
  Frames(3);
  EXPECT_FALSE(service().available());
  EXPECT_THROW(service().LogEvent("too_early"), AnalyticsError);

  gate_.Open(0);
  // Waiting ends the worker's part but does not run the callback. That separates the two steps:
  // the flag is already set while the status list is still empty.
  service().WaitForDependencyCheck();
  EXPECT_TRUE(service().available()) << "the worker sets the flag itself";
  EXPECT_TRUE(statuses.empty()) << "the completion waits for the main thread";
  Frames(1);
  EXPECT_EQ(statuses, std::vector<int>{0});
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_FALSE(service().checkPending());
  EXPECT_TRUE(AnalyticsLines().empty()) << "the event refused before the check was not kept";
}

TEST_F(AnalyticsServiceTest, TheFixedStatusCheckCompletesInTheNextFrameWithoutAnyWaiting) {
  // Headless runs go through thousands of frames a second; the service must come up at the same frame
  // whatever the worker thread's timing.
  int calls = 0;
  // A success adds 1 and a failure 100, so a total of 1 means exactly one call, with status 0. No
  // WaitForDependencyCheck is used: one frame must be enough.
  service().CheckAndFixDependencies([&](int status) { calls += status == 0 ? 1 : 100; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(service().available());
}

TEST_F(AnalyticsServiceTest, ACheckThatFailsLeavesTheServiceRefusingEvents) {
  struct Case {
    std::string profileValue;
    int expected;
  };
  // The empty text stands for a missing profile entry. "two" cannot be read as a number, so it
  // falls back to 0 and is logged.
  for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"2", 2}, Case{"two", 0}}) {
    SCOPED_TRACE(c.profileValue);
    engine::DeviceProfile profile;
    if (!c.profileValue.empty()) profile.values["analytics.status"] = c.profileValue;
    engine::Device::SetProfile(profile);
    EXPECT_EQ(engine::AnalyticsServiceSettings::FromProfile().dependencyStatus, c.expected);
  }
  EXPECT_TRUE(log_.Contains("analytics.status needs a whole number, got 'two'"));

  engine::AnalyticsServiceSettings settings;
  settings.dependencyStatus = 2;
  service().Configure(settings);
  // Starts at a value other than the expected 2, so the comparison below also proves that the
  // callback ran.
  int status = -100;
  service().CheckAndFixDependencies([&](int s) { status = s; });
  service().WaitForDependencyCheck();
  Frames(1);
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(service().available());
  EXPECT_THROW(service().LogEvent("level_start3"), AnalyticsError);
}

TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesWithNoneOrOneParameter) {
  MakeReady();
  service().LogEvent("level_start3");
  service().LogEvent("Game_Version", "Version", "V_1.0");
  service().LogEvent("Enemy Asset F7");
  // While collection is off, an event is dropped silently instead of throwing, and it is not made
  // up for when collection resumes.
  service().SetAnalyticsCollectionEnabled(false);
  service().LogEvent("not_collected");
  service().SetAnalyticsCollectionEnabled(true);
  // An empty event name or parameter name is refused before anything is written.
  EXPECT_THROW(service().LogEvent(""), AnalyticsError);
  EXPECT_THROW(service().LogEvent("x", "", "v"), AnalyticsError);

  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{EventLine("level_start3"),
                                                        EventLine("Game_Version", "Version", "V_1.0"),
                                                        EventLine("Enemy Asset F7")}));
  // Only written events count: of the six calls above, one was dropped and two threw, which leaves
  // three.
  EXPECT_EQ(service().eventCount(), 3);
}

TEST(AnalyticsJson, TextIsEscapedAndInvalidUtf8Replaced) {
  // The UTF-8 bytes of U+FFFD, the replacement character.
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
    // True where the text must read back unchanged; repaired text can only be checked for being
    // valid JSON.
    bool validUtf8 = true;
  };
  // The number of replacements matters: an impossible sequence gives one per byte, so C0 AF
  // becomes two, while a valid start that is cut short, such as E2 82, becomes a single one. Texts
  // with an embedded zero byte need an explicit length, or the string would end at that byte.
  for (const Case& c : {
           Case{"plain", "\"plain\""},
           Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
           Case{"\\\"", "\"\\\\\\\"\""},  // a backslash before a quote stays two escapes
           Case{"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
           Case{"\b\f", "\"\\b\\f\""},
           Case{std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},  // DEL needs no escape in JSON
           Case{std::string("nul\0end", 7), "\"nul\\u0000end\""},
           Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF\""},
           Case{"/\xE2\x80\xA8", "\"/\xE2\x80\xA8\""},  // slash and U+2028 left as they are
           Case{"\xFF", "\"" + fffd + "\"", false},
           Case{"\xC0\xAF", "\"" + fffd + fffd + "\"", false},                // overlong '/'
           Case{"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\"", false},     // a surrogate
           Case{"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\"", false},  // past U+10FFFF
           Case{"\xE2\x82", "\"" + fffd + "\"", false},                       // cut short at the end
           Case{"\xE2\x82\"x", "\"" + fffd + "\\\"x\"", false},               // cut short by a quote
       }) {
    SCOPED_TRACE(c.in);
    // The leading bracket shows that the function appends to what is there, and later makes the
    // result an array that can be parsed.
    std::string out = "[";
    engine::AppendJsonString(out, c.in);
    EXPECT_EQ(out.substr(1), c.out);
    // Whatever the text, the result is one JSON string that reads back as the text (or its repair).
    out += ']';
    // With exceptions turned off, a parse error gives a discarded value, so the failure can be
    // reported with its text.
    const nlohmann::json parsed = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << out;
    if (c.validUtf8) {
      EXPECT_EQ(parsed[0].get<std::string>(), c.in);
    }
  }
}

TEST_F(AnalyticsServiceTest, AFullDiskFailsTheEventAndTheNextLineStandsOnItsOwn) {
  MakeReady();
  engine::FaultyFileSystem faulty;
  engine::Storage::SetFileSystem(&faulty);
  // The write fails part-way, which leaves the start of a line in the file without its closing
  // brace.
  faulty.FailOn(engine::FaultyFileSystem::Op::Write, ENOSPC, 20);
  try {
    service().LogEvent("DiskFull");
    FAIL() << "expected an error";
  } catch (const AnalyticsError& e) {
    EXPECT_STREQ(e.what(), "Disk full");
  }
  faulty.Heal();
  service().LogEvent("after");
  const auto lines = AnalyticsLines();
  // Two lines mean that the service began a new line before "after". Glued to the fragment, the
  // good event would be lost along with the broken one.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].back(), '}') << "the cut-off line: " << lines[0];
  EXPECT_EQ(lines[1], EventLine("after"));
}

TEST_F(AnalyticsServiceTest, UncaughtExceptionsAreReportedAsFatalOnlyWhileAvailableAndSwitchedOn) {
  auto* counter = Make("counter")->AddComponent<FrameCounter>();
  engine::Node* thrower = Make("thrower");
  thrower->AddComponent<Thrower>();
  // The thrower fails in this frame and the next two, but only the second is reported: the service
  // is not yet available in the first, and reporting is switched off in the third.
  Frames(1);
  EXPECT_TRUE(AnalyticsLines().empty()) << "no report before the service is available";
  EXPECT_TRUE(log_.Contains("boom in a frame"));

  MakeReady();  // one more throwing frame, now reported
  service().SetReportUncaughtExceptionsAsFatal(false);
  Frames(1);
  service().SetReportUncaughtExceptionsAsFatal(true);
  // The thrower is silenced, so the fourth frame runs with reporting on and adds nothing. The
  // frames are one here, one in MakeReady and one before, plus the first: four for the counter.
  thrower->SetActive(false);
  Frames(1);

  EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{
                                  "{\"kind\":\"fatal\",\"type\":\"std::exception\",\"message\":\"boom in a frame\"}"});
  EXPECT_EQ(service().fatalCount(), 1);
  EXPECT_EQ(counter->frames, 4) << "the loop went on";
}

TEST_F(AnalyticsServiceTest, CustomEventsGoToTheSameFileWithTheirOwnKindWithoutTheService) {
  // No check has run and the service is not even requested, yet the events are written. The values
  // come out sorted by key, not in the order given: "1.0", "b", "f", "n".
  EXPECT_TRUE(engine::CustomEvents::Send(
      "Ads_Analysis", {{"1.0", std::string("Cross_Promo_Click")}, {"n", int64_t{3}}, {"f", 0.5}, {"b", true}}));
  // Decimals keep their shortest form: a whole one without ".0", a large one with an exponent.
  EXPECT_TRUE(engine::CustomEvents::Send(
      "Numbers", {{"w", 3.0}, {"big", 1e10}, {"inf", HUGE_VAL}, {"neg", int64_t{-9007199254740993}}}));
  // JSON has no infinity, so it is written as null. The negative number is one beyond 2^53 in
  // size, which a double cannot hold, so its exact digits show that integers are not converted to
  // doubles.
  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                  "{\"kind\":\"custom\",\"name\":\"Ads_Analysis\",\"values\":"
                                  "{\"1.0\":\"Cross_Promo_Click\",\"b\":true,\"f\":0.5,\"n\":3}}",
                                  "{\"kind\":\"custom\",\"name\":\"Numbers\",\"values\":"
                                  "{\"big\":1e+10,\"inf\":null,\"neg\":-9007199254740993,\"w\":3}}"}));
}

TEST_F(AnalyticsServiceTest, ASecondRequestWhileACheckRunsJoinsIt) {
  engine::AnalyticsServiceSettings settings;
  settings.dependencyCheck = [this] { return gate_.Wait(); };
  service().Configure(settings);
  int calls = 0;
  service().CheckAndFixDependencies([&](int) { ++calls; });
  service().CheckAndFixDependencies([&](int) { ++calls; });
  gate_.Open(0);
  service().WaitForDependencyCheck();
  // Both callbacks arrive in the same frame from the one pending check; the second request neither
  // replaces the first nor is refused.
  Frames(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
