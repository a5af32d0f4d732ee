#include <gtest/gtest.h>

#include "engine/Text.h"

using namespace engine;

TEST(Dates, CountTicksFromYearOne) {
  EXPECT_EQ(DateTime(1, 1, 1).ticks, 0);
  EXPECT_EQ(DateTime(2000, 1, 1).ticks, 630822816000000000);
  EXPECT_EQ(DateTime(1970, 1, 1).ticks, 621355968000000000);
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
  EXPECT_EQ(DateTime(1900, 3, 1).AddDays(-1).ToString(), "1900-02-28 00:00:00");
  EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1).ToString(), "2023-12-31 23:59:59");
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
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->ToString(), c.expected) << c.text;
  }
  EXPECT_EQ(DateTime::TryParse("2024-03-05 07:08:09.5")->ticks % TimeSpan::TicksPerSecond, 5000000);
  const char* bad[] = {"", "   ", "garbage", "2024-13-01", "2023-02-29", "2024-03-05 24:00:00", "2024-03-05 10:60:00",
                       "13/1/2024", "3/5/2024 13:00:00 PM", "3/5/2024 0:00:00 AM", "2024-03-05 07:08:09 x",
                       "0000-01-01", "3/5/24", "2024-03-05 7", "99999-01-01"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::TryParse(text).has_value()) << text;
}

TEST(Dates, RoundTripThroughText) {
  for (DateTime d : {DateTime(1, 1, 1), DateTime(2024, 2, 29, 23, 59, 59), DateTime(9999, 12, 31, 23, 59, 59),
                     DateTime(1999, 7, 4, 0, 0, 1)}) {
    auto back = DateTime::TryParse(d.ToString());
    ASSERT_TRUE(back.has_value()) << d.ToString();
    EXPECT_EQ(back->ticks, d.ticks);
  }
}

TEST(Dates, NowComesFromAReplaceableSource) {
  DateTime fixed(2030, 6, 1, 8, 0, 0);
  DateTime::SetNowSource([&fixed] { return fixed; });
  EXPECT_EQ(DateTime::Now(), fixed);
  fixed = fixed.AddDays(2);
  EXPECT_EQ(DateTime::TicksNow(), fixed.ticks);
  DateTime::ResetNowSource();
  DateTime wall = DateTime::Now();
  EXPECT_GE(wall.Year(), 2020);
  EXPECT_LE(wall.Year(), 9999);
  DateTime::SetNowSource(nullptr);  // empty restores the wall clock too
  EXPECT_GE(DateTime::Now(), wall);
}
