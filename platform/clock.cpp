/*
 * Converts between civil dates and seconds since 1970 in integer arithmetic and builds the clocks
 * on that. The seconds count local date and time as written, with no time zone applied, so they
 * are not Unix timestamps. The offset and fake clocks hold such a start and add elapsed
 * milliseconds; the system clock takes its fields from the C library.
 */
#include "platform/clock.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace va {

// Years are counted from March, so a leap day comes last and needs no special case. 1970-01-01
// becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalTime CivilFromEpochSeconds(int64_t s) {
  // Rounds down, so rem stays 0..86399 before 1970 too: s = -1 gives day -1 and 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rem = s - days * 86400;
  LocalTime t;
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  t.day_of_week = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing: the era's last day, doe 146096, gives 145999 / 365 =
  // 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  return t;
}

int64_t EpochSecondsFromCivil(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

bool ParseLocalTime(const std::string& text, LocalTime& out) {
  int y, mo, d, h, mi, s = 0;
  char tail = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (n < 5 || n > 6) {
    n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail);
    if (n != 5) return false;
    s = 0;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  // The round trip fills in the weekday and rolls over a day past the month's end: 2026-02-31
  // comes back as 3 March. out is overwritten even when the result is then false.
  LocalTime t{y, mo, d, h, mi, s, 0};
  out = CivilFromEpochSeconds(EpochSecondsFromCivil(t));
  return out.day == d;  // rejects 31 February and the like
}

namespace {

int64_t SteadyMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void RealSleep(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  // An interrupted nanosleep leaves the remaining time in ts, so the loop sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

class SystemClock : public Clock {
 public:
  LocalTime Now() override {
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.day_of_week = local.tm_wday;
    return t;
  }
  int64_t MonotonicMs() override { return SteadyMs(); }
  void Sleep(int ms) override { RealSleep(ms); }
};

// VA_NOW: a fixed start that runs on with real elapsed time.
class OffsetClock : public Clock {
 public:
  explicit OffsetClock(LocalTime start) : start_(EpochSecondsFromCivil(start)), origin_ms_(SteadyMs()) {}
  LocalTime Now() override { return CivilFromEpochSeconds(start_ + (SteadyMs() - origin_ms_) / 1000); }
  int64_t MonotonicMs() override { return SteadyMs(); }
  void Sleep(int ms) override { RealSleep(ms); }

 private:
  int64_t start_;
  int64_t origin_ms_;
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  // A VA_NOW that does not parse is ignored and the real clock is used.
  if (const char* now = std::getenv("VA_NOW")) {
    LocalTime t;
    if (ParseLocalTime(now, t)) return std::make_unique<OffsetClock>(t);
  }
  return std::make_unique<SystemClock>();
}

FakeClock::FakeClock(LocalTime start) : start_epoch_s_(EpochSecondsFromCivil(start)) {}

LocalTime FakeClock::Now() { return CivilFromEpochSeconds(start_epoch_s_ + elapsed_ms_ / 1000); }

void FakeClock::Sleep(int ms) {
  // Counted even when ms <= 0; Advance moves the time without touching either sleep total.
  ++sleep_calls_;
  if (ms <= 0) return;
  slept_ms_ += ms;
  elapsed_ms_ += ms;
}

void FakeClock::Advance(int64_t ms) { elapsed_ms_ += ms; }

void FakeClock::Set(LocalTime t) {
  start_epoch_s_ = EpochSecondsFromCivil(t);
  // MonotonicMs starts again from 0 here, while the sleep totals are kept.
  elapsed_ms_ = 0;
}

}  // namespace va
