// Pieces of report text that several rules write into the composer.
#pragma once

#include "rules/report_composer.h"
#include "rules/rules_context.h"

namespace va {

// "\"name\", (Empire #n)"
void AppendEmpireName(RulesContext& ctx, int empire);
// The same written in place, in at most EmpireNameRoom(name) characters.
inline size_t EmpireNameRoom(const std::string& name) { return name.size() + 16 + kNumberRoom; }
char* WriteEmpireName(char* out, const std::string& name, int empire);
// "System(x,y" or "Sector(x,y", without the closing bracket.
void AppendPlaceOpen(ReportComposer& r, int x, int y, double z);

}  // namespace va
