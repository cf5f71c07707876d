// The maintenance schedule editor (the last step of a new game, and F2).
#pragma once

#include "util/new_game.h"
#include "util/sysop_utility.h"

namespace va {

// The schedule screen: the arrows pick a day, Space turns it on or off,
// Enter ends with `days` holding the seven flags.
void EditSchedule(BoxScreen& box, Schedule& days);

// F2: the editor on the schedule as it is on disk now; afterwards only the
// schedule bytes of ascendra.dat are rewritten, so a year that maintenance
// added meanwhile stays.
void ChangeMaintenanceDays(SysopUtility& u);

}  // namespace va
