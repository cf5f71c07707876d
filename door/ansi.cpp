#include "door/ansi.h"
