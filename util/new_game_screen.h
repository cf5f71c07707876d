// F1: a new game. The confirmations, the game size, the reservations, the
// schedule, and then the galaxy and every game file.
#pragma once

#include "util/sysop_utility.h"

namespace va {

void NewGameScreen(SysopUtility& u);

}  // namespace va
