#pragma once
// Logging: the game's plain debug lines. Info goes to stdout as the line itself; warnings and errors
// carry a prefix. Tests swap the sink to capture lines.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Converts one argument of a log line to text (bools as "True"/"False", floats as their shortest text).
std::string ToLogText(bool value);
std::string ToLogText(float value);
std::string ToLogText(double value);
inline std::string ToLogText(std::string_view value) { return std::string(value); }
inline std::string ToLogText(const char* value) { return value ? std::string(value) : std::string(); }
inline std::string ToLogText(const std::string& value) { return value; }
inline std::string ToLogText(char value) { return std::string(1, value); }
template <typename T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
std::string ToLogText(T value) { return std::to_string(value); }
template <typename T>
  requires std::is_enum_v<T>
std::string ToLogText(T value) { return std::to_string(static_cast<long long>(value)); }

/// Joins the arguments' texts into one string.
template <typename... Args>
std::string Concat(const Args&... args) {
  std::string out;
  ((out += ToLogText(args)), ...);
  return out;
}

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  template <typename... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
  template <typename... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
  template <typename... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }

  static void Write(LogLevel level, std::string_view text);
  /// Replaces the sink; returns the previous one. An empty sink restores the default (stdout/stderr).
  static Sink SetSink(Sink sink);
  /// Lines at this level or above are written (default: Info).
  static void SetMinimumLevel(LogLevel level);
};

/// Captures every line written while it lives (for tests); restores the previous sink when destroyed.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some line contains `text`.
  bool Contains(std::string_view text) const;
  /// Number of lines containing `text`.
  int Count(std::string_view text) const;
  /// Number of lines at `level`.
  int CountLevel(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
  bool echo_;
};

}  // namespace engine
