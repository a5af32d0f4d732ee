/*
 * Does calendar arithmetic on a single count of ticks since 0001-01-01. Building a date goes from
 * parts to a day number to ticks, and reading one splits the ticks into whole days and a time of
 * day. FromParts carries out-of-range parts over and clamps the total, while IsValid refuses them,
 * so TryParse has to validate before it builds. Conversions to and from system time shift by the
 * distance between the two epochs.
 */
#include "engine/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Day zero of the tick count. It lies before 1970, so its own day count is negative and is negated
// below.
constexpr sys_days kFirstDay = sys_days{std::chrono::year{1} / std::chrono::January / 1};
// Ticks from 0001-01-01 to the system clock's epoch (1970-01-01).
constexpr int64_t kTicksToEpoch = -kFirstDay.time_since_epoch().count() * TimeSpan::TicksPerDay;
// The Gregorian calendar repeats every 400 years, which are 146097 days.
constexpr int64_t kYearsPerCycle = 400;
constexpr int64_t kDaysPerCycle = 146097;

// Rounds down where the built-in division rounds towards zero: FloorDiv(-1, 12) is -1, while -1 /
// 12 is 0. Month and year carrying relies on this for values below zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The year brought into the first cycle, where <chrono> can hold any year: same calendar.
std::chrono::year CycleYear(int64_t y) {
  // Gives 0 to 399: 2024 becomes 24, and -1 becomes 399.
  return std::chrono::year{static_cast<int>(y - FloorDiv(y, kYearsPerCycle) * kYearsPerCycle)};
}

// Days from 0001-01-01 to the first of a month (1-12) of any year.
int64_t DaysToMonth(int64_t y, unsigned month) {
  // The first of the month is found in the reduced year, then the whole cycles are added back. For
  // 2024 that is year 24 plus 5 cycles of 146097 days.
  const sys_days first = sys_days{CycleYear(y) / std::chrono::month{month} / 1};
  return (first - kFirstDay).count() + FloorDiv(y, kYearsPerCycle) * kDaysPerCycle;
}

// Calendar day of a tick count (whole days counted toward zero, as the time-of-day parts are).
std::chrono::year_month_day CivilOf(int64_t ticks) {
  return std::chrono::year_month_day{kFirstDay + days{ticks / TimeSpan::TicksPerDay}};
}

// Time of day; negative tick counts give negative parts.
struct TimeOfDay {
  int hour, minute, second;
};

TimeOfDay TimeOfDayOf(int64_t ticks) {
  // hh_mm_ss keeps a magnitude and a separate sign, so the sign has to be put back on each part.
  const std::chrono::hh_mm_ss<Ticks> t{Ticks{ticks % TimeSpan::TicksPerDay}};
  const int sign = t.is_negative() ? -1 : 1;
  return {sign * static_cast<int>(t.hours().count()), sign * static_cast<int>(t.minutes().count()),
          sign * static_cast<int>(t.seconds().count())};
}

int64_t ClampTicks(long double t) {
  // Written as a negated test so that NaN also ends up at 0 instead of reaching the integer cast.
  if (!(t > 0)) return 0;
  if (t > static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
  return static_cast<int64_t>(t);
}

// A small reader over the text being parsed.
struct Cursor {
  std::string_view s;
  size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  // Moves on only when the character matches, so callers can probe for optional separators.
  bool Take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // The count returned lets callers insist on a gap between date and time.
  size_t SkipSpaces() {
    size_t start = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i - start;
  }
  // A number of minDigits to maxDigits digits.
  bool Number(int minDigits, int maxDigits, int& value) {
    size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits)
      value = value * 10 + (s[i++] - '0');
    int n = static_cast<int>(i - start);
    // A further digit means the number is too long: with a maximum of 2, "123" fails rather than
    // reading as 12. The cursor has moved even on failure, so a caller trying another format must
    // rewind it.
    return n >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
  }
};

// The word must be given in capitals, as only the text's letters are raised. The cursor moves only
// on a full match.
bool TakeWordNoCase(Cursor& c, std::string_view word) {
  if (c.s.size() - c.i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    char a = c.s[c.i + k];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (a != word[k]) return false;
  }
  c.i += word.size();
  return true;
}

// "H:mm[:ss[.fffffff]]" into hour, minute, second and extra ticks.
bool ReadTime(Cursor& c, int& h, int& mi, int& s, int64_t& fraction) {
  s = 0;
  fraction = 0;
  // Only digit counts are checked here; ranges such as minute 75 are left to IsValid.
  if (!c.Number(1, 2, h) || !c.Take(':') || !c.Number(2, 2, mi)) return false;
  if (c.Take(':')) {
    if (!c.Number(2, 2, s)) return false;
    if (c.Take('.')) {
      int64_t scale = TimeSpan::TicksPerSecond;
      size_t start = c.i;
      while (!c.AtEnd() && c.s[c.i] >= '0' && c.s[c.i] <= '9') {
        // Each digit is worth a tenth of the one before, so ".25" adds 2 tenths and 5 hundredths
        // of a second. Once the scale reaches 0, further digits are read but add nothing.
        scale /= 10;
        fraction += (c.s[c.i++] - '0') * scale;
      }
      // A point with no digits after it is an error.
      if (c.i == start) return false;
    }
  }
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounds to a whole tick; a plain cast would drop the fraction, turning a product just below a
  // tick into the tick before.
  long double t = std::nearbyint(static_cast<long double>(seconds) * TicksPerSecond);
  if (std::isnan(t)) return {0};
  // Just under the largest int64_t (about 9.22e18). Casting a larger value, or a NaN, would be
  // undefined behaviour.
  constexpr long double limit = 9.2e18L;
  if (t > limit) return {static_cast<int64_t>(limit)};
  if (t < -limit) return {static_cast<int64_t>(-limit)};
  return {static_cast<int64_t>(t)};
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : ticks(FromParts(year, month, day, hour, minute, second).ticks) {}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // Months count from 0 here so that overflow carries into the year: month 14 of 2023 becomes
  // February 2024, and month 0 becomes December of the year before.
  const int64_t m0 = static_cast<int64_t>(month) - 1;
  const int64_t y = year + FloorDiv(m0, 12);
  const auto m = static_cast<unsigned>(m0 - FloorDiv(m0, 12) * 12 + 1);
  // The day is only an offset, so day 0 is the last day of the previous month and 30 February 2023
  // becomes 2 March.
  const int64_t dayNumber = DaysToMonth(y, m) + (static_cast<int64_t>(day) - 1);
  long double t = static_cast<long double>(dayNumber) * TimeSpan::TicksPerDay +
                  static_cast<long double>(hour) * TimeSpan::TicksPerHour +
                  static_cast<long double>(minute) * TimeSpan::TicksPerMinute +
                  static_cast<long double>(second) * TimeSpan::TicksPerSecond;
  // Exact integer sum when in range (long double only guards the clamp).
  if (t < 0 || t > static_cast<long double>(MaxTicks)) return DateTime(ClampTicks(t));
  return DateTime(dayNumber * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                  minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond);
}

// Reducing the year keeps the answer: 1900 becomes 300, not a leap year, and 2000 becomes 0, which
// is one.
bool DateTime::IsLeapYear(int year) { return CycleYear(year).is_leap(); }

int DateTime::DaysInMonth(int year, int month) {
  // Returns 0 for a month outside 1-12 instead of carrying it into another year.
  if (month < 1 || month > 12) return 0;
  const auto last = CycleYear(year) / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
  // Ranges are checked before the casts, as the chrono types hold only small values and could turn
  // a bad number into a good one.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // ok() catches days the month lacks, such as 30 February. Leap second 60 is refused.
  return date.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::chrono::sys_time<Ticks> DateTime::ToSysTime() const {
  return std::chrono::sys_time<Ticks>{Ticks{ticks - kTicksToEpoch}};
}

DateTime DateTime::FromSysTime(std::chrono::sys_time<Ticks> time) {
  const int64_t since = time.time_since_epoch().count();
  // Both limits are tested before the shift, so the addition below cannot overflow.
  if (since < -kTicksToEpoch) return DateTime(0);
  if (since > MaxTicks - kTicksToEpoch) return DateTime(MaxTicks);
  return DateTime(since + kTicksToEpoch);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks).day())); }
int DateTime::Hour() const { return TimeOfDayOf(ticks).hour; }
int DateTime::Minute() const { return TimeOfDayOf(ticks).minute; }
int DateTime::Second() const { return TimeOfDayOf(ticks).second; }

int DateTime::DayOfWeek() const {
  // Sunday is 0 and Saturday 6; tick 0 falls on a Monday and gives 1.
  return static_cast<int>(std::chrono::weekday{kFirstDay + days{ticks / TimeSpan::TicksPerDay}}.c_encoding());
}

DateTime DateTime::AddTicks(int64_t delta) const {
  // Clamped to the valid range; written so that no sum can overflow.
  if (delta > MaxTicks - ticks) return DateTime(MaxTicks);
  if (delta < -ticks) return DateTime(0);
  return DateTime(ticks + delta);
}

DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(TimeSpan::FromSeconds(seconds).ticks); }

std::string DateTime::ToString() const {
  const std::chrono::year_month_day date = CivilOf(ticks);
  const TimeOfDay t = TimeOfDayOf(ticks);
  char buf[96];  // room for any int in every field
  // Fractions of a second are left out, so parsing this text back gives the time cut to whole
  // seconds.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), t.hour, t.minute, t.second);
  return buf;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int64_t fraction = 0;
  size_t start = c.i;
  // Four digits and a dash select the year-first form; after that, a mismatch fails without trying
  // the other form.
  if (c.Number(4, 4, y) && c.Take('-')) {
    // yyyy-MM-dd[ HH:mm[:ss[.f]]]
    if (!c.Number(1, 2, mo) || !c.Take('-') || !c.Number(1, 2, d)) return std::nullopt;
    // The time is optional, and a separator with nothing after it is accepted.
    if (c.Take('T') || c.SkipSpaces() > 0) {
      if (!c.AtEnd()) {
        if (!ReadTime(c, h, mi, s, fraction)) return std::nullopt;
      }
    }
  } else {
    // M/d/yyyy[ h:mm[:ss][ AM|PM]]
    c.i = start;
    // Starts again from the saved position, as the year-first attempt may have used up digits: for
    // "12/5/2024" it had already read the 12.
    if (!c.Number(1, 2, mo) || !c.Take('/') || !c.Number(1, 2, d) || !c.Take('/') || !c.Number(4, 4, y))
      return std::nullopt;
    if (c.SkipSpaces() > 0 && !c.AtEnd()) {
      if (!ReadTime(c, h, mi, s, fraction)) return std::nullopt;
      c.SkipSpaces();
      bool pm = TakeWordNoCase(c, "PM");
      bool am = !pm && TakeWordNoCase(c, "AM");
      if (am || pm) {
        // With a marker the hour must be on the 12-hour clock, so "13:00 PM" is refused.
        if (h < 1 || h > 12) return std::nullopt;
        h = (h % 12) + (pm ? 12 : 0);  // 12 AM is midnight, 12 PM is noon
      }
    }
  }
  c.SkipSpaces();
  // Leftover text is refused, and validity is settled before FromParts, which would quietly turn
  // 30 February into a day in March.
  if (!c.AtEnd() || !IsValid(y, mo, d, h, mi, s)) return std::nullopt;
  return DateTime(FromParts(y, mo, d, h, mi, s).ticks + fraction);
}

DateTime DateTime::WallClockNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Adds the local offset from UTC for this instant, daylight saving included, so the ticks read
  // as local time. The floor keeps the part below a second, which time_t has lost.
  return FromSysTime(std::chrono::floor<Ticks>(now) + std::chrono::seconds{local.tm_gmtoff});
}

}  // namespace engine
