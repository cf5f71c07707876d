#include "platform/link.h"
