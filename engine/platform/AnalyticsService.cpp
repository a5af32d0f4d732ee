/*
 * Turns analytics events, crash reports and custom tables into JSON lines and appends them to one
 * record file. Senders build a fragment that starts with a comma, and AnalyticsFile::Append wraps
 * it with the time and kind. Service events and fatal reports pass only once a dependency check
 * has set the shared available flag; custom events skip that gate. The check runs on a worker that
 * sets the flag, then posts the completion to the dispatcher queue, so waiting_ stays on the main
 * thread. Callers therefore request the check first and log events once it reports 0.
 */
#include "engine/platform/AnalyticsService.h"

#include <fcntl.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

// Decimals in their shortest form that reads back the same (0.5, 3, 1e+10), as the record has always
// held them; the JSON library would write 3.0 and 10000000000.0.
void AppendNumber(std::string& out, double v) {
  // JSON has no NaN or infinity, so those become null and the line still parses.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendValue(std::string& out, const AnalyticsValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) AppendJsonString(out, *s);
  else if (auto* i = std::get_if<int64_t>(&value)) out += std::to_string(*i);
  else if (auto* d = std::get_if<double>(&value)) AppendNumber(out, *d);
  else out += std::get<bool>(value) ? "true" : "false";
}

std::string NameMember(std::string_view name) {
  std::string body = ",\"name\":";
  AppendJsonString(body, name);
  return body;
}

bool brokenLine = false;  // the last append stopped part-way through its line

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  // An indent of -1 keeps the text on one line, and the replace handler stops dump from throwing
  // on invalid UTF-8, as its default would.
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsFile::Path() { return Storage::DataFolder() + "/" + std::string(kAnalyticsFileName); }

FileStatus AnalyticsFile::Append(std::string_view kind, std::string_view body) {
  std::string line;
  // A line cut short by an earlier failed write must not swallow this one.
  if (brokenLine) line += '\n';
  char time[40];
  Engine* host = Engine::TryCurrent();
  std::snprintf(time, sizeof time, "{\"time\":%.3f,\"kind\":", host ? host->clock().unscaledTime : 0.0);
  line += time;
  AppendJsonString(line, kind);
  line += body;
  line += "}\n";

  const std::string path = Path();
  FileSystem& files = Storage::Files();
  int fd = -1;
  if (int err = files.Open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644, fd)) {
    return Storage::ErrorFor(err, "open " + path);
  }
  const auto* data = reinterpret_cast<const uint8_t*>(line.data());
  size_t done = 0;
  FileStatus status;
  // A write may take part of the bytes without an error, so the loop resumes at the first
  // unwritten byte: if 25 of 60 are accepted, the next call gets 35.
  while (done < line.size()) {
    size_t written = 0;
    if (int err = files.Write(fd, data + done, line.size() - done, written)) {
      status = Storage::ErrorFor(err, "write " + path);
      break;
    }
    done += written;
  }
  brokenLine = done != 0 && done < line.size();
  // The descriptor is closed after a failed write too, and the write's error wins over one from
  // closing.
  if (int err = files.Close(fd); err && !status) status = Storage::ErrorFor(err, "close " + path);
  return status;
}

AnalyticsServiceSettings AnalyticsServiceSettings::FromProfile() {
  AnalyticsServiceSettings s;
  const std::string text = Device::Profile().Value("analytics.status");
  if (!text.empty()) {
    int value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "3x" parses as 3 but stops at the x, and a number too large for int
    // sets an error code. Either way the default stays.
    if (res.ec == std::errc() && res.ptr == text.data() + text.size()) {
      s.dependencyStatus = value;
    } else {
      Log::Error("Device setting analytics.status needs a whole number, got '", text, "'");
    }
  }
  return s;
}

AnalyticsService::AnalyticsService(Engine& host) : host_(host), settings_(AnalyticsServiceSettings::FromProfile()) {
  // The listener holds a raw `this`, so it locks this weak pointer first; once the service is gone
  // the lock fails and it does nothing.
  std::weak_ptr<bool> alive = alive_;
  host_.AddExceptionListener([this, alive](const std::string& type, const std::string& message) {
    if (alive.lock()) OnUncaught(type, message);
  });
}

AnalyticsService::~AnalyticsService() {
  *alive_ = false;
  // Dropping the one strong reference makes later lock() calls fail, so queued completions and the
  // exception listener no longer reach the service. The join must still follow, because destroying
  // a joinable std::thread ends the program; it waits for a custom check to return.
  alive_.reset();
  JoinWorker();
}

void AnalyticsService::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void AnalyticsService::WaitForDependencyCheck() { JoinWorker(); }

void AnalyticsService::PreFrame() {
  if (!waiting_.empty() && !settings_.dependencyCheck) JoinWorker();
}

void AnalyticsService::CheckAndFixDependencies(std::function<void(int status)> onComplete) {
  // A non-empty waiting_ marks a running check, so a call without a callback still adds a
  // do-nothing function, which Deliver can call like the others.
  const bool running = !waiting_.empty();
  waiting_.push_back(onComplete ? std::move(onComplete) : [](int) {});
  if (running) return;
  JoinWorker();  // an earlier check's worker has finished posting; reap it

  // The worker sees only what it is given: the check, the atomic flag and the queue.
  std::function<int()> check = settings_.dependencyCheck;
  const int fixed = settings_.dependencyStatus;
  std::shared_ptr<Shared> shared = shared_;
  std::shared_ptr<DispatchQueue> queue = host_.System<MainThreadDispatcher>().Queue();
  std::weak_ptr<bool> alive = alive_;
  worker_ = std::thread([check = std::move(check), fixed, shared, queue, alive, this] {
    int status = -1;
    try {
      status = check ? check() : fixed;
    } catch (...) {
      status = -1;  // a check that fails outright is reported as unavailable
    }
    // Set before the post, so available() is already true when the completion runs with 0. Another
    // status leaves the flag alone: a later failed check does not withdraw it.
    if (status == 0) shared->available.store(true, std::memory_order_release);
    // `this` is only touched on the main thread, and only while the service lives.
    queue->Post([this, alive, status] {
      if (alive.lock()) Deliver(status);
    });
  });
}

void AnalyticsService::Deliver(int status) {
  // The list is emptied before the callbacks run, so one that asks for another check starts a new
  // one instead of joining the finished one.
  auto callbacks = std::move(waiting_);
  waiting_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(status);
    } catch (...) {
      host_.ReportException(std::current_exception(), "analytics dependency check completion");
    }
  }
}

void AnalyticsService::LogEvent(std::string_view name) { Record(name, {}); }

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  if (parameter.empty()) throw AnalyticsError("analytics event parameter needs a name");
  std::string body = ",\"params\":{";
  AppendJsonString(body, parameter);
  body += ':';
  AppendJsonString(body, value);
  body += '}';
  Record(name, body);
}

void AnalyticsService::Record(std::string_view name, std::string_view params) {
  // Both refusals come before the collection switch, so misuse throws even while collection is
  // off. The event count rises only after a successful write.
  if (!available()) throw AnalyticsError("analytics service is not available yet (dependency check pending or failed)");
  if (name.empty()) throw AnalyticsError("analytics event needs a name");
  if (!collection_) return;
  std::string body = NameMember(name);
  body += params;
  if (auto error = AnalyticsFile::Append("event", body)) throw AnalyticsError(error->message);
  ++events_;
}

void AnalyticsService::OnUncaught(const std::string& type, const std::string& message) {
  if (!available() || !reportFatal_) return;
  std::string body = ",\"type\":";
  AppendJsonString(body, type);
  body += ",\"message\":";
  AppendJsonString(body, message);
  if (auto error = AnalyticsFile::Append("fatal", body)) {
    Log::Error("Crash report could not be written: ", error->message);
    return;
  }
  ++fatals_;
  Log::Info("Crash report sent as fatal: ", type, ": ", message);
}

bool CustomEvents::Send(std::string_view name, const AnalyticsTable& values) {
  std::string body = NameMember(name);
  body += ",\"values\":{";
  bool first = true;
  // The map yields keys in text order, so "10" comes before "2"; an empty table gives "values":{}.
  for (const auto& [key, value] : values) {
    if (!first) body += ',';
    first = false;
    AppendJsonString(body, key);
    body += ':';
    AppendValue(body, value);
  }
  body += '}';
  if (auto error = AnalyticsFile::Append("custom", body)) {
    Log::Error("Custom event '", name, "' could not be written: ", error->message);
    return false;
  }
  return true;
}

}  // namespace engine
