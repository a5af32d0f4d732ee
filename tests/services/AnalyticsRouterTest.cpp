/*
 * Checks where analytics events end up by comparing the lines of the analytics file with the exact
 * list expected, in order. The router chooses by its target and by whether the service has passed
 * its dependency check, which finishes outside the frame loop and is taken over in a frame, so
 * most tests finish that check before they send. The facade and the core events go through the
 * router. Other tests cover failing starts and writes, crash reports, scene loads, game time and
 * the sorting of devices into low end or not.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "core/AnalyticsEvents.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "services/KeltoDeviceSettings.h"
#include "ServicesFixture.h"

namespace {

using testing_support::AnalyticsLines;
using testing_support::EventLine;
using Target = KeltoAnalysisManager::AnalyticsType;
using Lines = std::vector<std::string>;

class AnalyticsRouter : public testing_support::ServicesTest {};

// Gives the trace a readable name. The return after the switch covers a value outside the
// enumeration.
const char* TargetName(Target t) {
  switch (t) {
    case Target::ENGINE: return "ENGINE";
    case Target::SERVICE: return "SERVICE";
    case Target::SOCIAL: return "SOCIAL";
    case Target::NONE: return "NONE";
  }
  return "?";
}

// Joins the text without escaping, so names and values must not contain quotes or backslashes.
std::string CustomLine(const std::string& name, const std::string& key, const std::string& value) {
  return "{\"kind\":\"custom\",\"name\":\"" + name + "\",\"values\":{\"" + key + "\":\"" + value + "\"}}";
}

// Every target, before and after the service is ready, with the version event still due or already
// sent: where each kind of event ends up.
TEST_F(AnalyticsRouter, SendsEachEventOnlyWhereItsTargetAndReadinessAllow) {
  const std::string version = EventLine("Game_Version", "Version", "V_1.0");
  for (Target target : {Target::ENGINE, Target::SERVICE, Target::SOCIAL, Target::NONE}) {
    for (bool ready : {false, true}) {
      for (bool firstTime : {true, false}) {
        SCOPED_TRACE(std::string(TargetName(target)) + (ready ? " ready" : " not ready") +
                     (firstTime ? " first time" : " version sent"));
        // Each of the 4 × 2 × 2 = 16 combinations gets a new engine, so neither a router nor a
        // ready service carries over. The file and the log outlive the engine and are cleared
        // separately.
        engine::Engine caseHost;
        engine::Storage::Remove(engine::AnalyticsFile::Path());
        log_.Clear();
        auto* router = MakeRouter(target);
        if (ready) {
          caseHost.System<engine::AnalyticsService>().WaitForDependencyCheck();
          caseHost.RunFrames(1);
        }
        // A router that sends nothing never starts the service.
        const bool becomesReady = ready && target != Target::NONE;
        ASSERT_EQ(router->isServiceReady, becomesReady);
        // Set only after the start has run, so the case's value is the one in force when the
        // events are sent.
        router->isFirstTime = firstTime;

        router->LogServiceEvent("plain");
        router->CustomeAdAnalysis("Cross_Promo_Click");
        router->AdAnalysis("NO_REWARD");
        router->miniEvents("mini");

        const bool toService = target == Target::SERVICE && ready;
        // The version event follows the service's readiness and not the target: it is also sent
        // for ENGINE and SOCIAL, whose ordinary events do not go to the service.
        const bool versionSent = becomesReady && firstTime;
        // Built in the order of the four calls, with the version line straight after the first ad
        // event. SERVICE, ready and first time, gives five lines; SOCIAL in the same state gives
        // only the version line.
        Lines expected;
        if (toService) expected.push_back(EventLine("plain"));
        if (target == Target::ENGINE) expected.push_back(CustomLine("Ads_Analysis", "1.0", "Cross_Promo_Click"));
        if (toService) expected.push_back(EventLine("Custom_ads", "Ads", "Cross_Promo_Click"));
        if (versionSent) expected.push_back(version);
        if (target == Target::ENGINE) expected.push_back(CustomLine("Ads_Analysis", "1.0", "NO_REWARD"));
        if (toService) expected.push_back(EventLine("Ads_Analysis", "Ads", "NO_REWARD"));
        if (target == Target::ENGINE) expected.push_back(CustomLine("Mini_Events", "Events", "mini"));
        if (toService) expected.push_back(EventLine("Mini_Events", "Events", "mini"));
        EXPECT_EQ(AnalyticsLines(), expected);
        EXPECT_EQ(router->isFirstTime, firstTime && !becomesReady);
        // One message for each of the four calls, whether the service is ready or not.
        EXPECT_EQ(log_.Count("No analytics sent"), target == Target::NONE ? 4 : 0);
      }
    }
  }
}

TEST_F(AnalyticsRouter, TheFacadeAppendsTheLevelInDecimalAndLogsEveryName) {
  MakeRouter(Target::SERVICE);
  auto* facade = MakeFacade();
  FinishDependencyCheck();
  facade->AddAnalyticsEvent("level_fail", 7);
  facade->AddAnalyticsEvent("L", 12);
  facade->AddAnalyticsEvent("Rate Us");
  // Adds no line to the file: the expected list holds only the three events before it.
  facade->AddCustomEvent("SelectMode", {{"GameMode", int64_t{2}}});
  EXPECT_EQ(AnalyticsLines(), (Lines{EventLine("level_fail7"), EventLine("L12"), EventLine("Rate Us")}));
  EXPECT_TRUE(log_.Contains("level_fail7"));
}

TEST_F(AnalyticsRouter, WithTargetNoneEveryEventLogsThatNothingWasSentAndItsName) {
  MakeRouter(Target::NONE);
  auto* facade = MakeFacade();
  FinishDependencyCheck();
  facade->AddAnalyticsEvent("MachineGun");
  facade->AddAnalyticsEvent("level_start", 3);
  EXPECT_EQ(log_.Count("No analytics sent"), 2);
  EXPECT_TRUE(log_.Contains("MachineGun"));
  EXPECT_TRUE(log_.Contains("level_start3"));
  EXPECT_TRUE(AnalyticsLines().empty());
}

// Holds the dependency check open so that events can be sent while the service is certainly not
// ready. Only those sent after the release may appear in the file.
TEST_F(AnalyticsRouter, EventsBeforeTheServiceIsReadyAreDroppedNotQueued) {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  engine::AnalyticsServiceSettings settings;
  // Blocks until the test opens it, and the five frames below run meanwhile, so it has to run on
  // another thread. It uses the test's locals by reference, so it must be released before the test
  // ends.
  settings.dependencyCheck = [&] {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return open; });
    return 0;
  };
  service().Configure(settings);
  auto release = [&] {
    {
      // The flag changes under the same mutex the waiter uses to test it, otherwise the wake-up
      // could fall between the waiter's test and its sleep.
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
  };
  auto* router = MakeRouter(Target::SERVICE);
  auto* facade = MakeFacade();
  Frames(5);
  facade->AddAnalyticsEvent("early");
  AnalyticsEvents::Send("DiskFull");  // from core/, through the facade
  EXPECT_FALSE(router->isServiceReady);

  release();
  FinishDependencyCheck();
  ASSERT_TRUE(router->isServiceReady);
  facade->AddAnalyticsEvent("late");
  AnalyticsEvents::Send("DiskFull");
  EXPECT_EQ(AnalyticsLines(), (Lines{EventLine("late"), EventLine("DiskFull")}));
}

TEST_F(AnalyticsRouter, AFailedDependencyCheckLogsItsStatusAndKeepsTheServiceSilent) {
  engine::AnalyticsServiceSettings settings;
  settings.dependencyStatus = 3;
  service().Configure(settings);
  auto* router = MakeRouter(Target::SERVICE);
  auto* facade = MakeFacade();
  FinishDependencyCheck();
  EXPECT_FALSE(router->isServiceReady);
  EXPECT_TRUE(log_.Contains("Could not resolve all analytics dependencies: 3"));
  facade->AddAnalyticsEvent("level_start3");
  router->CustomeAdAnalysis("Native_Promo");
  // Nothing was sent, so the version event is still due.
  EXPECT_TRUE(router->isFirstTime);
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(AnalyticsRouter, AnyFailureOfTheServiceStartIsLoggedAndGoesNoFurther) {
  // Not derived from std::exception, so there is no message to read and the log must fall back to
  // "unknown error".
  struct NotAStandardError {};
  KeltoAnalysisManager::GuardStart([] { throw std::runtime_error("no worker thread"); });
  EXPECT_TRUE(log_.Contains("Analytics service could not start: no worker thread"));
  KeltoAnalysisManager::GuardStart([] { throw NotAStandardError{}; });
  EXPECT_TRUE(log_.Contains("Analytics service could not start: unknown error"));
  bool ran = false;
  KeltoAnalysisManager::GuardStart([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// The version event is marked as sent only after a successful write. The failed call leaves it
// due, the first call after the repair sends it, and the second does not repeat it.
TEST_F(AnalyticsRouter, AFailedSendIsLoggedAndTheVersionEventStaysDueUntilOneGoesThrough) {
  auto* router = MakeRouter(Target::SERVICE);
  FinishDependencyCheck();
  engine::FaultyFileSystem faulty;
  engine::Storage::SetFileSystem(&faulty);
  // The events fail when the file is opened, and ENOSPC is what appears in the log as "Disk full".
  faulty.FailOn(engine::FaultyFileSystem::Op::Open, ENOSPC);
  router->CustomeAdAnalysis("Cross_Promo_Click");
  EXPECT_TRUE(log_.Contains("Analytics event Custom_ads failed: Disk full"));
  EXPECT_TRUE(log_.Contains("Analytics event Game_Version failed: Disk full"));
  EXPECT_TRUE(router->isFirstTime);

  faulty.Heal();
  router->CustomeAdAnalysis("Native_Promo_click");
  router->CustomeAdAnalysis("Native_Promo");
  EXPECT_FALSE(router->isFirstTime);
  EXPECT_EQ(AnalyticsLines(), (Lines{EventLine("Custom_ads", "Ads", "Native_Promo_click"),
                                     EventLine("Game_Version", "Version", "V_1.0"),
                                     EventLine("Custom_ads", "Ads", "Native_Promo")}));
}

// Throws from its per-frame hook, as a fault in game code would.
class FaultyComponent : public engine::Component {
  ENGINE_COMPONENT(FaultyComponent)
 public:
  int frames = 0;
  void OnFrame() override {
    ++frames;
    throw std::runtime_error("enemy lost its weapon");
  }
};

// Three frames each throw once. Every throw gives two log lines, hence six, but only one of the
// two has error level, hence three.
TEST_F(AnalyticsRouter, AnExceptionInAFrameIsLoggedReportedAsFatalAndTheLoopGoesOn) {
  MakeRouter(Target::ENGINE);  // crash reports do not depend on the events' target
  FinishDependencyCheck();
  auto* faulty = Make("Faulty")->AddComponent<FaultyComponent>();
  Frames(3);
  EXPECT_EQ(faulty->frames, 3) << "the loop went on";
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 3);
  EXPECT_EQ(log_.Count("enemy lost its weapon"), 6) << "the host's error line and the report's line, each frame";
  const std::string fatal = "{\"kind\":\"fatal\",\"type\":\"std::exception\",\"message\":\"enemy lost its weapon\"}";
  EXPECT_EQ(AnalyticsLines(), (Lines{fatal, fatal, fatal}));
}

// All three objects must still be reachable through their static references after the load, which
// they are because they belong to the persistent scene and not to the one replaced.
TEST_F(AnalyticsRouter, ServiceObjectsStayAcrossSceneLoads) {
  engine::SceneRegistry::Register("Next", [](engine::Scene& s) { s.CreateNode("Ground"); });
  auto* router = MakeRouter(Target::SERVICE);
  auto* facade = MakeFacade();
  auto* ads = MakeAds();
  Frames(1);
  host().LoadScene("Next");
  Frames(2);
  EXPECT_EQ(KeltoAnalysisManager::Instance.Get(), router);
  EXPECT_EQ(EventAnalyticsScript::instance.Get(), facade);
  EXPECT_EQ(AdsManager::instance.Get(), ads);
  EXPECT_EQ(router->node().scene(), &host().PersistentScene());
}

TEST_F(AnalyticsRouter, HidingTheHostStopsGameTime) {
  auto* router = MakeRouter(Target::SERVICE);
  // The argument says whether the game is visible: false stops game time and true sets it back to
  // 1.
  router->OnHideHost(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  router->OnHideHost(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Any single weak value is enough for low end. Memory and graphics are tested on both sides of
// 1024 and 512 MB, and battery at 0.19 and 0.2; the limit itself still passes.
TEST_F(AnalyticsRouter, ClassesTheDeviceForTheAdsLayer) {
  struct Case {
    std::string os;
    int memory, graphics;
    float battery;
    bool lowEnd;
  };
  const std::string os = "Android OS 13 / API-33";
  for (const Case& c : {Case{"Android OS 8.1.0 / API-27", 4096, 2048, 0.8f, true}, Case{os, 1023, 2048, 0.8f, true},
                        Case{os, 1024, 2048, 0.8f, false}, Case{os, 4096, 511, 0.8f, true},
                        Case{os, 4096, 512, 0.8f, false}, Case{os, 4096, 2048, 0.19f, true},
                        Case{os, 4096, 2048, 0.2f, false}}) {
    SCOPED_TRACE(c.os + " " + std::to_string(c.memory) + " " + std::to_string(c.graphics) + " " +
                 std::to_string(c.battery));
    // Clears the flag so that a low-end result does not carry over into the next case.
    AdConstants::ResetToInitialValues();
    log_.Clear();
    engine::DeviceProfile p;
    p.operatingSystem = c.os;
    p.systemMemoryMB = c.memory;
    p.graphicsMemoryMB = c.graphics;
    p.batteryLevel = c.battery;
    engine::Device::SetProfile(p);
    Make("DeviceSettings")->AddComponent<KeltoDeviceSettings>();
    EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
    EXPECT_EQ(log_.Contains("---------its a Low End Device---------"), c.lowEnd);
  }
}

// The switched-off state has to hold even if other code starts the service. After a completed
// dependency check neither a direct event nor an exception in a frame may leave a line.
TEST_F(AnalyticsRouter, WithTargetNoneTheServiceIsNotStartedAndCollectsNothingNotEvenCrashReports) {
  MakeRouter(Target::NONE);
  Frames(1);
  EXPECT_FALSE(service().checkPending()) << "no dependency check";
  EXPECT_FALSE(service().collectionEnabled());
  EXPECT_FALSE(service().reportsUncaughtExceptionsAsFatal());
  service().CheckAndFixDependencies(nullptr);  // even when something else brings the service up
  FinishDependencyCheck();
  service().LogEvent("Anything");
  Make("Faulty")->AddComponent<FaultyComponent>();
  Frames(1);
  EXPECT_EQ(service().fatalCount(), 0);
  EXPECT_TRUE(AnalyticsLines().empty());
}

}  // namespace
