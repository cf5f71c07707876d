// The only source of time and the only way to wait. Rules and screens take a
// Clock&, so tests run with a FakeClock whose waits are instant.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace va {

// Local wall-clock time. day_of_week: 0 = Sunday .. 6 = Saturday.
struct LocalTime {
  int year = 2000;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int day_of_week = 6;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Current local time. Successive calls never go backwards.
  virtual LocalTime Now() = 0;
  // Milliseconds on a steady clock with an arbitrary origin.
  virtual int64_t MonotonicMs() = 0;
  // Waits ms milliseconds (ms <= 0 returns at once).
  virtual void Sleep(int ms) = 0;
};

// The system clock; when VA_NOW holds YYYY-MM-DDTHH:MM it starts there and
// runs on with real elapsed time.
std::unique_ptr<Clock> MakeSystemClock();

// A clock that stands still until advanced; Sleep advances it instantly.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = {});
  LocalTime Now() override;
  int64_t MonotonicMs() override { return elapsed_ms_; }
  void Sleep(int ms) override;
  void Advance(int64_t ms);
  void Set(LocalTime t);
  int64_t total_slept_ms() const { return slept_ms_; }
  int sleep_calls() const { return sleep_calls_; }

 private:
  int64_t start_epoch_s_ = 0;  // start as seconds since 1970 in "UTC" terms
  int64_t elapsed_ms_ = 0;
  int64_t slept_ms_ = 0;
  int sleep_calls_ = 0;
};

// Parses YYYY-MM-DDTHH:MM (seconds optional). False on any malformed text.
bool ParseLocalTime(const std::string& text, LocalTime& out);

// Civil-date helpers used by both clocks (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
LocalTime CivilFromEpochSeconds(int64_t seconds);
int64_t EpochSecondsFromCivil(const LocalTime& t);

}  // namespace va
