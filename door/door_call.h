// DoorCall: the door's one record of the current call, filled at start-up
// from the door file and read by every other part of the door.
#pragma once

#include <cstdint>
#include <string>

namespace va {

struct DoorCall {
  uint8_t comPort = 0;              // 1..4; 0 = local call
  int32_t lineSpeed = 9600;
  std::string speedText = "Local";  // 5 characters, as shown on the status line
  std::string callerFirstName;
  std::string callerFullName = std::string(25, ' ');  // upper case, 25 characters
  int16_t minutesLeft = 0;
  uint16_t startMinute = 0;         // hour * 60 + minute at start-up
  uint16_t callEndMinute = 0;       // 0..1439
  uint8_t callEndWeekday = 0;       // 0 = Sunday .. 6
  bool localDisplay = false;
  bool doorClosing = false;
  bool tokensBlocked = false;
  bool checkMainTok = true;
  // Why a token could not be created ("Cannot create token file ..."), once
  // one could not: the call ends with it.
  std::string tokenError;
};

// A door file's minute count as the call keeps it: negative counts give 0,
// counts beyond the 16-bit range give its largest value.
int16_t ClampMinutesLeft(int64_t minutes);

// Sets callEndMinute and callEndWeekday from startMinute, minutesLeft and the
// weekday of the start. A budget of a day or more ends one minute short of a
// full day later, so that it neither wraps to "no time left" nor leaves the
// 0..1439 range.
void SetCallEnd(DoorCall& call, int startWeekday);

// speedText from lineSpeed, or "Local" for a local call.
void SetSpeedText(DoorCall& call);

}  // namespace va
