/*
 * Checks the date arithmetic through parsed texts with known weekdays, then the fake clock and the
 * VA_NOW clock that rest on it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace va {
namespace {

TEST(ClockTest, ParsesLocalTimeAndDerivesWeekday) {
  struct Case {
    const char* text;
    bool ok;
    int year, month, day, hour, minute, weekday;
  } cases[] = {
      {"2026-12-22T11:54", true, 2026, 12, 22, 11, 54, 2},  // a Tuesday
      {"2000-02-29T00:00", true, 2000, 2, 29, 0, 0, 2},
      {"1991-03-07T14:05", true, 1991, 3, 7, 14, 5, 4},
      {"2026-02-31T10:00", false, 0, 0, 0, 0, 0, 0},
      {"2026-12-22 11:54", false, 0, 0, 0, 0, 0, 0},
      {"2026-12-22T24:00", false, 0, 0, 0, 0, 0, 0},
      {"garbage", false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LocalTime t;
    ASSERT_EQ(ParseLocalTime(c.text, t), c.ok) << c.text;
    // A rejected text may or may not have changed t, so its fields are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.hour, c.hour) << c.text;
    EXPECT_EQ(t.minute, c.minute) << c.text;
    EXPECT_EQ(t.day_of_week, c.weekday) << c.text;
  }
}

TEST(ClockTest, FakeClockSleepsInstantlyAndCrossesMidnight) {
  LocalTime start;
  ASSERT_TRUE(ParseLocalTime("2026-12-31T23:59", start));
  FakeClock clock(start);
  // 61 seconds after 23:59:00 is 00:00:01, which carries through minute, hour, day, month and year
  // at once.
  clock.Sleep(61000);
  LocalTime t = clock.Now();
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(clock.total_slept_ms(), 61000);
}

TEST(ClockTest, VaNowStartsTheSystemClockThere) {
  setenv("VA_NOW", "2030-06-15T08:30", 1);
  auto clock = MakeSystemClock();
  // The variable is read only while the clock is made, so it can go before Now() is called and
  // cannot affect later tests.
  unsetenv("VA_NOW");
  // The start has second 0, so the minute holds for the first 59 seconds of real time.
  LocalTime t = clock->Now();
  EXPECT_EQ(t.year, 2030);
  EXPECT_EQ(t.month, 6);
  EXPECT_EQ(t.day, 15);
  EXPECT_EQ(t.hour, 8);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.day_of_week, 6);
}

}  // namespace
}  // namespace va
