#pragma once
// Stand-in for the app-analytics service with its crash reporter, and the host's own custom-event
// channel. Both write JSON lines to "analytics.jsonl" in the data folder, one object per line:
//
//   {"time":12.500,"kind":"event","name":"level_start3"}
//   {"time":12.500,"kind":"event","name":"Game_Version","params":{"Version":"V_1.0"}}
//   {"time":13.000,"kind":"custom","name":"Ads_Analysis","values":{"1.0":"Cross_Promo_Click"}}
//   {"time":14.250,"kind":"fatal","type":"std::exception","message":"..."}
//
// "time" is the host's real (unscaled) seconds. The service must pass its dependency check before it
// takes events: the check runs on a worker thread, whose only write is the service's atomic
// "available" flag (which also switches crash reporting on); the caller's completion runs on the main
// thread through the main-thread dispatcher.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/Storage.h"

namespace engine {

/// File name of the analytics record inside the data folder.
inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";

/// A value of a custom event's table: text, whole number, decimal or bool.
using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;
/// A custom event's text-keyed table of values.
using AnalyticsTable = std::map<std::string, AnalyticsValue>;

/// Appends `text` to `out` as a JSON string: quotes, backslashes and control characters escaped, UTF-8
/// kept as it is, and each piece that is not valid UTF-8 replaced by one U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

/// The analytics record file: one JSON object per line.
class AnalyticsFile {
 public:
  /// Appends one line {"time":…,"kind":kind,<body>} (body: the object's further members, already
  /// JSON, starting with a comma, or empty). Fails with the file error, e.g. "Disk full".
  static FileStatus Append(std::string_view kind, std::string_view body);
  /// "<data folder>/analytics.jsonl".
  static std::string Path();
};

/// Thrown by the service for a call it refuses (not available yet, empty name, write failure).
class AnalyticsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AnalyticsServiceSettings {
  /// Status the dependency check reports: 0 = available (profile key "analytics.status").
  int dependencyStatus = 0;
  /// When set, runs on the worker thread in place of the fixed status (tests hold the check open).
  std::function<int()> dependencyCheck;

  /// Settings from the device profile; bad values are logged and the default kept.
  static AnalyticsServiceSettings FromProfile();
};

class AnalyticsService : public EngineSystem {
 public:
  explicit AnalyticsService(Engine& host);
  ~AnalyticsService() override;

  /// The service of the current host.
  static AnalyticsService& Current() { return Engine::Current().System<AnalyticsService>(); }

  /// Replaces the settings (for checks started later).
  void Configure(AnalyticsServiceSettings settings) { settings_ = std::move(settings); }

  /// Starts the dependency check on a worker thread. `onComplete(status)` runs on the main thread at
  /// the start of the frame after the check ends (status 0 = available). While a check runs, a further
  /// call only adds its completion to it.
  void CheckAndFixDependencies(std::function<void(int status)> onComplete);
  /// True once a check reported the service available (safe from any thread).
  bool available() const { return shared_->available.load(std::memory_order_acquire); }
  /// Blocks until the running check's worker has finished (tests, shutdown); its completion still
  /// waits for the next frame.
  void WaitForDependencyCheck();
  /// True while a check's completion has not run yet.
  bool checkPending() const { return !waiting_.empty(); }

  /// A check with the fixed status (no custom check) is waited for here, before the dispatcher drains
  /// its queue, so its completion always runs at the start of the frame after the request: a headless
  /// run on the simulated clock sees the service come up at the same frame every time.
  void PreFrame() override;
  int SystemOrder() const override { return -200; }
  /// Data collection switch; while off, events are dropped without an error (default on).
  void SetAnalyticsCollectionEnabled(bool enabled) { collection_ = enabled; }
  bool collectionEnabled() const { return collection_; }

  /// Records an event with no parameter. Throws AnalyticsError when the service is not available,
  /// the name is empty, or the record cannot be written.
  void LogEvent(std::string_view name);
  /// Records an event with one text parameter; same errors.
  void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);

  /// Crash reporter: report uncaught exceptions as fatal (default on; reports go out only while
  /// the service is available).
  void SetReportUncaughtExceptionsAsFatal(bool value) { reportFatal_ = value; }
  bool reportsUncaughtExceptionsAsFatal() const { return reportFatal_; }

  /// Events recorded so far.
  int eventCount() const { return events_; }
  /// Fatal reports written so far.
  int fatalCount() const { return fatals_; }

 private:
  struct Shared {
    std::atomic<bool> available{false};
  };

  void Record(std::string_view name, std::string_view body);
  void OnUncaught(const std::string& type, const std::string& message);
  void Deliver(int status);
  void JoinWorker();

  Engine& host_;
  AnalyticsServiceSettings settings_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards callbacks the host keeps
  std::thread worker_;
  std::vector<std::function<void(int)>> waiting_;  // main thread only
  bool collection_ = true;
  bool reportFatal_ = true;
  int events_ = 0;
  int fatals_ = 0;
};

/// The host's own analytics channel: a named event with a text-keyed table, always on.
class CustomEvents {
 public:
  /// Records {"kind":"custom","name":name,"values":{…}}; a write failure is logged, never thrown.
  static bool Send(std::string_view name, const AnalyticsTable& values);
};

}  // namespace engine
