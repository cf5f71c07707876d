#include "door/terminal.h"
