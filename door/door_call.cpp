#include "door/door_call.h"

#include <algorithm>
#include <limits>

namespace va {

int16_t ClampMinutesLeft(int64_t minutes) {
  return static_cast<int16_t>(
      std::clamp<int64_t>(minutes, 0, std::numeric_limits<int16_t>::max()));
}

void SetCallEnd(DoorCall& call, int startWeekday) {
  // A whole day or more cannot be told apart from no time at all by a minute
  // of the day: such budgets end 1439 minutes on.
  const int budget = std::clamp<int>(call.minutesLeft, 0, 1439);
  int end = call.startMinute % 1440 + budget;
  int weekday = ((startWeekday % 7) + 7) % 7;
  if (end > 1439) {
    end -= 1440;
    weekday = (weekday + 1) % 7;
  }
  call.callEndMinute = static_cast<uint16_t>(end);
  call.callEndWeekday = static_cast<uint8_t>(weekday);
}

void SetSpeedText(DoorCall& call) {
  if (call.comPort == 0) {
    call.speedText = "Local";
    return;
  }
  std::string digits = std::to_string(call.lineSpeed);
  digits.resize(5, ' ');
  call.speedText = digits;
}

}  // namespace va
