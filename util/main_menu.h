// The main menu: the functions F1 to F5, F10 and Esc to leave.
#pragma once

#include "util/sysop_utility.h"

namespace va {

void DrawMainMenu(SysopUtility& u);
// Until F10 or Esc (or the keyboard is gone); then the farewell line.
void RunMainMenu(SysopUtility& u);

}  // namespace va
