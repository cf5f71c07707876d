// Pieces of report text that several rules write into the composer.
#pragma once

#include "rules/report_composer.h"
#include "rules/rules_context.h"

namespace va {

// "\"name\", (Empire #n)"
void AppendEmpireName(RulesContext& ctx, int empire);
// "System(x,y" or "Sector(x,y", without the closing bracket.
void AppendPlaceOpen(ReportComposer& r, int x, int y, double z);

}  // namespace va
