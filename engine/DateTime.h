#pragma once
// Calendar dates and lengths of time as the game keeps them: 100-nanosecond ticks, with the text form
// the key-value store holds ("yyyy-MM-dd HH:mm:ss") and a lenient parse of the usual date texts. The
// calendar work is done by <chrono>; these types fix the tick unit, the range and the clamping.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace engine {

/// The tick every date and time span counts in.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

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

  Ticks duration() const { return Ticks{ticks}; }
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

  /// The same instant as a point on the system clock's calendar (the wall time read as if it were UTC).
  std::chrono::sys_time<Ticks> ToSysTime() const;
  /// A point on the system clock's calendar, clamped to the valid range.
  static DateTime FromSysTime(std::chrono::sys_time<Ticks> time);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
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

  /// The system wall clock in local time. Game code reads the host's date (Time::Now) instead, so that
  /// a run can be pinned to a date.
  static DateTime WallClockNow();

  auto operator<=>(const DateTime&) const = default;
};

inline TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
inline DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.ticks); }
inline DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(-b.ticks); }

}  // namespace engine
