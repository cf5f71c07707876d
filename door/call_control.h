// Call control: the call's time (status-line minutes, warnings, expiry), the
// inactivity limit while waiting for a key, the sysop keys (F2 hang up, F8
// close the door, F10 chat) and chat.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace va {

// Minutes until callEndMinute (a day added when the end is tomorrow); a
// result of 0 or less sets doorClosing.
int16_t MinutesLeft(DoorContext& door);
// The same count without closing the door.
int16_t ComputeMinutesLeft(DoorContext& door);
// The minutes field of the local status line (column 29).
void WriteStatusMinutes(DoorContext& door, int minutes);
// Once a minute: status line, warnings before the end, the end itself.
void CheckTime(DoorContext& door);
// F2: drop the line (remote) or say the modem is not in use (local).
void HangUp(DoorContext& door);
// F8: close the door without dropping the line.
void CloseDoor(DoorContext& door);
// F10: chat between sysop and caller until the sysop ends it.
void Chat(DoorContext& door);

// Inactivity timer of one GetKey wait.
struct InactivityTimer {
  bool enabled = false;
  int startMinute = 0;
  int startWeekday = 0;
  int bells = 0;
};
// Starts the timer when GetKey starts waiting.
InactivityTimer StartInactivity(DoorContext& door);
// One pass of the check: bells near the limit, the timeout beyond it.
void CheckInactivity(DoorContext& door, InactivityTimer& timer);

// Minute of the day and weekday, read until the weekday is stable.
void ReadMinuteAndWeekday(DoorContext& door, int& minute, int& weekday);

}  // namespace va
