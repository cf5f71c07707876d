// The economy phase: building, growth and decline with the tax rate, income,
// captured worlds' status and scorch-earth, once a year on every planet.
#pragma once

#include "rules/rules_context.h"

namespace va {

void RunEconomy(RulesContext& ctx);

}  // namespace va
