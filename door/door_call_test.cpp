/*
 * Checks how a call's time budget becomes an end minute and weekday, how a minute count is limited
 * to 16 bits, what a fresh DoorCall holds, and how the speed text is laid out. The tests share no
 * state, so their order does not matter.
 */
#include "door/door_call.h"

#include <gtest/gtest.h>

namespace va {
namespace {

// The full-day row, step by step: 1440 is first cut to 1439, and 600 + 1439 = 2039 lies past 1439,
// so 1440 comes off and leaves 599 on the next weekday.
TEST(CallEnd, WrapsPastMidnightAndClampsLongBudgets) {
  struct Case {
    int start_minute, minutes, weekday;
    int end_minute, end_weekday;
  };
  const Case cases[] = {
      {23 * 60 + 50, 30, 3, 20, 4},     // 23:50 + 30 -> 00:20 next day
      {600, 60, 6, 660, 6},             // same day
      {1430, 30, 6, 20, 0},             // Saturday wraps to Sunday
      {600, 1440, 2, 599, 3},           // a full day: one minute short
      {600, 32767, 2, 599, 3},          // huge budgets alike
      {600, 0, 2, 600, 2},              // no time: ends now
      {600, -5, 2, 600, 2},             // negative: no time
  };
  for (const Case& c : cases) {
    DoorCall call;
    call.startMinute = static_cast<uint16_t>(c.start_minute);
    call.minutesLeft = static_cast<int16_t>(c.minutes);
    SetCallEnd(call, c.weekday);
    EXPECT_EQ(call.callEndMinute, c.end_minute) << c.start_minute << "+" << c.minutes;
    EXPECT_EQ(call.callEndWeekday, c.end_weekday) << c.start_minute << "+" << c.minutes;
    EXPECT_LE(call.callEndMinute, 1439);
  }
}

TEST(CallEnd, DoorFileMinutesAreClampedTo16Bits) {
  EXPECT_EQ(ClampMinutesLeft(99999), 32767);
  EXPECT_EQ(ClampMinutesLeft(-3), 0);
  EXPECT_EQ(ClampMinutesLeft(45), 45);
}

TEST(DoorCallDefaults, InitialValues) {
  DoorCall call;
  EXPECT_EQ(call.comPort, 0);
  EXPECT_EQ(call.lineSpeed, 9600);
  EXPECT_EQ(call.callerFullName, std::string(25, ' '));
  EXPECT_EQ(call.minutesLeft, 0);
  EXPECT_FALSE(call.doorClosing || call.tokensBlocked || call.localDisplay);
  EXPECT_TRUE(call.checkMainTok);
}

TEST(SpeedText, PaddedDigitsOrLocal) {
  DoorCall call;
  SetSpeedText(call);
  EXPECT_EQ(call.speedText, "Local");
  call.comPort = 1;
  call.lineSpeed = 2400;
  SetSpeedText(call);
  EXPECT_EQ(call.speedText, "2400 ");
  // The text is five characters wide, so of six digits only the first five remain.
  call.lineSpeed = 115200;
  SetSpeedText(call);
  EXPECT_EQ(call.speedText, "11520");
}

}  // namespace
}  // namespace va
