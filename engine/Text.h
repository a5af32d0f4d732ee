#pragma once
// Text forms of numbers and dates as the game shows and stores them: composite formats such as
// "{0:00} : {1:00}", number formats ("N0", "F2", "0.0", "#,##0" …), the default text of a float
// ("0.1", "1E-05"), and dates with a lenient parse. The rules follow the usual .NET conventions with
// invariant/en-US symbols (',' groups thousands, '.' separates decimals).
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// One argument of Format: a whole number, a float, a double, a bool or a text.
class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Bool, Text };

  template <typename T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
  FormatArg(T v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
  FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
  FormatArg(float v) : kind_(Kind::Float), double_(v) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(char v) : kind_(Kind::Text), text_(&charStore_, 1), charStore_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? std::string_view(v) : std::string_view()) {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const FormatArg& o) { *this = o; }
  FormatArg& operator=(const FormatArg& o);

  Kind kind() const { return kind_; }
  int64_t AsInt() const { return int_; }
  double AsDouble() const { return double_; }
  std::string_view AsText() const { return text_; }

 private:
  Kind kind_ = Kind::Int;
  int64_t int_ = 0;
  double double_ = 0;
  std::string_view text_;
  char charStore_ = 0;
};

/// Fills a composite format: items {index[,alignment][:format]}, "{{" and "}}" for literal braces.
/// An item that cannot be read (bad index, missing argument, unknown format) is kept verbatim.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view composite, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(composite, list);
}

/// One value in one number format ("N0", "F2", "D2", "P0", "G", "X", or custom "0.00", "#,##0" …);
/// nullopt when the format does not apply to the value (e.g. "D2" on a float) or is unknown.
std::optional<std::string> TryFormatValue(const FormatArg& value, std::string_view format);

/// Default text of a float: shortest digits that read back to the same float; E notation
/// ("1E-05", "3.4028235E+38") below 1e-4 or from 1e9 (when the digits would not show it); "NaN",
/// "Infinity", "-Infinity".
std::string ToText(float value);
/// Default text of a double: as for floats, E notation from 1e17.
std::string ToText(double value);
std::string ToText(int value);
std::string ToText(int64_t value);
/// "True" or "False".
std::string ToText(bool value);
/// A value in a number format; the value's default text when the format does not apply.
std::string ToText(const FormatArg& value, std::string_view format);

/// A length of time in 100-nanosecond ticks.
struct TimeSpan {
  int64_t ticks = 0;

  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
  static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  /// Whole days, rounded toward zero.
  int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  /// Hours, minutes and seconds parts (0-23, 0-59, 0-59; negative for negative spans).
  int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
  int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
  int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }

  auto operator<=>(const TimeSpan&) const = default;
};

constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
constexpr TimeSpan operator-(TimeSpan a) { return {-a.ticks}; }

/// A calendar date and time of day (proleptic Gregorian, no time zone) in 100-nanosecond ticks since
/// 0001-01-01 00:00:00. Valid years are 1 to 9999; arithmetic clamps to that range.
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  explicit constexpr DateTime(int64_t t) : ticks(t) {}
  /// Same as FromParts.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  /// Date and time from its parts; a field beyond its range rolls over into the next (minute 60 is
  /// the next hour, month 13 the next year).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  /// True when the parts name a real date and time (1-9999, 1-12, 1-days of month, 0-23, 0-59, 0-59).
  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
  /// 0 = Sunday … 6 = Saturday.
  int DayOfWeek() const;
  /// Midnight of the same day.
  DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay); }

  DateTime AddTicks(int64_t delta) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  /// "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
  /// Lenient read of "yyyy-MM-dd[ HH:mm[:ss[.fffffff]]]" (also with 'T'), "M/d/yyyy[ h:mm[:ss] AM|PM]"
  /// and "M/d/yyyy H:mm[:ss]", with spaces around; nullopt for anything else or out-of-range fields.
  static std::optional<DateTime> TryParse(std::string_view text);

  /// The current local date and time from the clock source (the system wall clock unless replaced).
  static DateTime Now();
  /// Now().ticks.
  static int64_t TicksNow() { return Now().ticks; }
  /// Replaces the clock source (tests, deterministic runs); an empty function restores the wall clock.
  static void SetNowSource(std::function<DateTime()> source);
  /// Restores the system wall clock.
  static void ResetNowSource();
  /// The system wall clock in local time, whatever the source is.
  static DateTime WallClockNow();

  auto operator<=>(const DateTime&) const = default;
};

inline TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
inline DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.ticks); }
inline DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(-b.ticks); }

}  // namespace engine
