/*
 * Joins nothing itself: it takes finished log lines and hands them to one process-wide sink, or to
 * stdout and stderr when none is set. The sink and the minimum level live in function-local
 * statics, so they exist as soon as something logs, even during static initialisation. LogCapture
 * plugs into the same slot by swapping the sink and putting the old one back.
 */
#include "engine/Log.h"

#include "engine/Text.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

void DefaultSink(LogLevel level, std::string_view text) {
  switch (level) {
    case LogLevel::Info:
      std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
      std::fflush(stdout);
      break;
    case LogLevel::Warning:
      std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
      break;
    case LogLevel::Error:
      std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
      break;
  }
}

}  // namespace

std::string ToLogText(bool value) { return value ? "True" : "False"; }
std::string ToLogText(float value) { return ToText(value); }
std::string ToLogText(double value) { return ToText(value); }

void Log::Write(LogLevel level, std::string_view text) {
  if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
  Sink sink;
  {
    // The sink is copied under the lock and called after its release, so a sink that itself logs
    // or calls SetSink() does not deadlock on this non-recursive mutex.
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, text);
  } else {
    DefaultSink(level, text);
  }
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

LogCapture::LogCapture(bool echo) : echo_(echo) {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_) DefaultSink(level, text);
  });
}

// Captures must end in reverse order of creation, as each one puts back the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_) {
    // A line holding the text twice counts once; an empty text matches each line.
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

int LogCapture::CountLevel(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.level == level) ++n;
  }
  return n;
}

}  // namespace engine
