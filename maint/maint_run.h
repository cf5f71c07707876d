// vamaint's entry function: one maintenance run on ctx.dir with the given
// command-line arguments. Returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "maint/maint_context.h"

namespace va {

int RunMaintenance(MaintContext& ctx, const std::vector<std::string>& args);

}  // namespace va
