#include "door/call_control.h"
