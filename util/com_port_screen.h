// COM-port set-up (F5): the interrupt request number and hardware flow
// control of COM1 to COM4, stored in setup.dat.
#pragma once

#include "util/sysop_utility.h"

namespace va {

void ComPortSetup(SysopUtility& u);

}  // namespace va
