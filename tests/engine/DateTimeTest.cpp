/*
 * Pins down the calendar arithmetic, text parsing and clock behind DateTime and TimeSpan. Dates
 * are plain tick counts from the start of year 1, and the calendar parts, sums and differences are
 * all checked against that count. The HostDate tests then run an Engine to show where Time::Now
 * gets its value: from a pinned date moved on by unscaled time, or else from the wall clock. Those
 * tests keep their hosts in local scope, because the last one needs to start with no host alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"

using namespace engine;

TEST(Dates, CountTicksFromYearOne) {
  EXPECT_EQ(DateTime(1, 1, 1).ticks, 0);
  EXPECT_EQ(DateTime(2000, 1, 1).ticks, 630822816000000000);
  EXPECT_EQ(DateTime(1970, 1, 1).ticks, 621355968000000000);
  // A second holds 10,000,000 ticks, so adding 9,999,999 to the last whole second reaches the very
  // last tick.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ticks + 9999999, DateTime::MaxTicks);
  DateTime d(2024, 2, 29, 13, 5, 9);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Hour(), 13);
  EXPECT_EQ(d.Minute(), 5);
  EXPECT_EQ(d.Second(), 9);
  EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(d.ToString(), "2024-02-29 13:05:09");
}

TEST(Dates, AddAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(DateTime(2023, 12, 31, 23, 0, 0).AddHours(2).ToString(), "2024-01-01 01:00:00");
  EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1).ToString(), "2024-02-29 00:00:00");
  EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1).ToString(), "2023-03-01 00:00:00");
  EXPECT_EQ(DateTime(2000, 3, 1).AddDays(-1).ToString(), "2000-02-29 00:00:00");
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 above does.
  EXPECT_EQ(DateTime(1900, 3, 1).AddDays(-1).ToString(), "1900-02-28 00:00:00");
  EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1).ToString(), "2023-12-31 23:59:59");
  // Month 13 carries into January of the next year here, whereas the parser below rejects it.
  EXPECT_EQ(DateTime::FromParts(2024, 13, 1).ToString(), "2025-01-01 00:00:00");  // rolls over
  // Clamped at both ends instead of overflowing.
  EXPECT_EQ(DateTime(1, 1, 1).AddDays(-5).ticks, 0);
  EXPECT_EQ(DateTime(9999, 12, 31).AddDays(1e9).ticks, DateTime::MaxTicks);
}

TEST(Dates, DifferencesCountWholeDaysTowardZero) {
  DateTime a(2024, 5, 1, 12, 0, 0);
  TimeSpan span = a.AddHours(47) - a;
  EXPECT_EQ(span.Days(), 1);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 47.0);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 47.0 * 3600);
  // 47 hours back is -1.96 days, which is cut to -1; rounding down would give -2.
  EXPECT_EQ((a - a.AddHours(47)).Days(), -1);
  EXPECT_EQ((a.AddHours(24) - a).Days(), 1);
  EXPECT_EQ((a.AddHours(23.99) - a).Days(), 0);
  TimeSpan parts = TimeSpan::FromSeconds(3 * 3600 + 25 * 60 + 7);
  EXPECT_EQ(parts.Hours(), 3);
  EXPECT_EQ(parts.Minutes(), 25);
  EXPECT_EQ(parts.Seconds(), 7);
  EXPECT_LT(a, a.AddSeconds(1));
  EXPECT_EQ(a + TimeSpan::FromHours(1), a.AddHours(1));
}

// Slashed dates are read month first. With an AM or PM mark the hour must be 1 to 12, and 12 AM
// becomes 0 while 12 PM stays 12. Without a mark the hour runs from 0 to 23.
TEST(Dates, ParseLenientlyAndRejectGarbage) {
  struct Case { const char* text; const char* expected; };
  const Case good[] = {
      {"2024-03-05 07:08:09", "2024-03-05 07:08:09"},
      {"  2024-03-05 07:08:09  ", "2024-03-05 07:08:09"},
      {"2024-03-05", "2024-03-05 00:00:00"},
      {"2024-03-05T07:08", "2024-03-05 07:08:00"},
      {"2024-03-05 07:08:09.5", "2024-03-05 07:08:09"},
      {"3/5/2024 7:08:09 PM", "2024-03-05 19:08:09"},
      {"3/5/2024 12:00:00 AM", "2024-03-05 00:00:00"},
      {"3/5/2024 12:30:00 PM", "2024-03-05 12:30:00"},
      {"12/31/2023 11:59:59 pm", "2023-12-31 23:59:59"},
      {"03/05/2024 19:08:09", "2024-03-05 19:08:09"},
      {"3/5/2024", "2024-03-05 00:00:00"},
  };
  for (const Case& c : good) {
    auto d = DateTime::TryParse(c.text);
    // Stops the test here on a failed parse, because the next line reads through the optional.
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->ToString(), c.expected) << c.text;
  }
  // The fraction survives in the ticks although ToString leaves it out: half a second is 5,000,000
  // ticks.
  EXPECT_EQ(DateTime::TryParse("2024-03-05 07:08:09.5")->ticks % TimeSpan::TicksPerSecond, 5000000);
  const char* bad[] = {"", "   ", "garbage", "2024-13-01", "2023-02-29", "2024-03-05 24:00:00", "2024-03-05 10:60:00",
                       "13/1/2024", "3/5/2024 13:00:00 PM", "3/5/2024 0:00:00 AM", "2024-03-05 07:08:09 x",
                       "0000-01-01", "3/5/24", "2024-03-05 7", "99999-01-01"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::TryParse(text).has_value()) << text;
}

// Works to the exact tick only because these dates are whole seconds; the text form carries no
// fraction.
TEST(Dates, RoundTripThroughText) {
  for (DateTime d : {DateTime(1, 1, 1), DateTime(2024, 2, 29, 23, 59, 59), DateTime(9999, 12, 31, 23, 59, 59),
                     DateTime(1999, 7, 4, 0, 0, 1)}) {
    auto back = DateTime::TryParse(d.ToString());
    ASSERT_TRUE(back.has_value()) << d.ToString();
    EXPECT_EQ(back->ticks, d.ticks);
  }
}

TEST(Dates, CalendarRulesOfMonthsAndLeapYears) {
  struct Case { int year, month, days; };
  // Months 0 and 13 give 0 days rather than an error. Years outside 1 to 9999 still follow the
  // leap rule, so -4 and 40000 both have a 29 February.
  const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2023, 4, 30},
                        {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0}, {-4, 2, 29}, {40000, 2, 29}};
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    if (c.month == 2) {
      EXPECT_EQ(DateTime::IsLeapYear(c.year), c.days == 29) << c.year;
    }
  }
  EXPECT_TRUE(DateTime::IsValid(2024, 2, 29, 23, 59, 59));
  EXPECT_FALSE(DateTime::IsValid(2023, 2, 29));
  EXPECT_FALSE(DateTime::IsValid(2024, 1, 300));
  // Far years still count exactly: 40 000 years are a whole number of 400-year cycles.
  EXPECT_EQ(DateTime::FromParts(-39999, 1, 14609701).ticks, 0);
  EXPECT_EQ(DateTime::FromParts(1, 1, 3652059).ToString(), "9999-12-31 00:00:00");
}

TEST(Dates, WallClockIsLocalTime) {
  // A zone given in POSIX form (5:30 ahead of UTC) needs no zone database.
  const char* saved = std::getenv("TZ");
  // Copied before setenv is called, since that may invalidate the pointer getenv returned.
  const std::string previous = saved ? saved : "";
  // POSIX counts the offset westward, so the minus sign means ahead of UTC.
  setenv("TZ", "XYZ-05:30", 1);
  tzset();
  // Read before the wall clock, so the difference checked below cannot be negative. The upper
  // bound of 2 seconds leaves room for the dropped fraction and a slow run.
  const std::time_t before = std::time(nullptr);
  const DateTime wall = DateTime::WallClockNow();
  std::tm local{};
  localtime_r(&before, &local);
  // The zone belongs to the whole process, so it is put back before anything is checked. tzset
  // must follow for the change to take effect.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(local.tm_gmtoff, 5 * 3600 + 30 * 60);
  const DateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
  EXPECT_GE((wall - expected).TotalSeconds(), 0.0);
  EXPECT_LT((wall - expected).TotalSeconds(), 2.0);
}

TEST(HostDate, APinnedDateAdvancesWithRealTimeWhateverTheTimeScale) {
  EngineSettings settings;
  settings.startDate = DateTime(2026, 12, 27, 9, 30, 0);
  Engine host(settings);
  EXPECT_TRUE(host.clock().datePinned());
  EXPECT_EQ(Time::Now(), DateTime(2026, 12, 27, 9, 30, 0));
  // Stops scaled time altogether, so the date can only be moving with unscaled time.
  Time::SetTimeScale(0);
  host.RunFrames(600);
  EXPECT_EQ(Time::Now(), settings.startDate->AddSeconds(host.clock().unscaledTime));
  EXPECT_NEAR((Time::Now() - *settings.startDate).TotalSeconds(), 10.0, 1e-6) << "600 frames of 1/60 s";

  // Pinned again mid-run: the new date holds at this instant, then moves on from it.
  host.clock().PinDate(DateTime(2027, 1, 1));
  EXPECT_EQ(Time::Now(), DateTime(2027, 1, 1));
  host.RunFrames(60);
  EXPECT_EQ(Time::Now().ToString(), "2027-01-01 00:00:01");

  host.clock().UnpinDate();
  EXPECT_FALSE(host.clock().datePinned());
  EXPECT_LT(std::abs((Time::Now() - DateTime::WallClockNow()).TotalSeconds()), 2.0) << "back on the wall clock";
}

TEST(HostDate, TwoRunsPinnedToOneDateReadTheSameDatesFrameByFrame) {
  std::vector<int64_t> reads[2];
  for (auto& run : reads) {
    EngineSettings settings;
    // One second before midnight, so 120 frames of 1/60 s carry the date over to 00:00:01 on the
    // next day.
    settings.startDate = DateTime(2024, 3, 1, 23, 59, 59);
    Engine host(settings);
    for (int frame = 0; frame < 120; ++frame) {
      host.Step();
      run.push_back(Time::Now().ticks);
    }
  }
  // Compares raw ticks, so even a difference smaller than a second between the runs would fail.
  EXPECT_EQ(reads[0], reads[1]);
  EXPECT_EQ(DateTime(reads[0].back()).ToString(), "2024-03-02 00:00:01");
}

TEST(HostDate, WithoutAHostOrAPinTheDateIsTheWallClock) {
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
  EXPECT_LT(std::abs((Time::Now() - DateTime::WallClockNow()).TotalSeconds()), 2.0);
  Engine host;
  EXPECT_FALSE(host.clock().datePinned());
  EXPECT_LT(std::abs((Time::Now() - DateTime::WallClockNow()).TotalSeconds()), 2.0);
}
