// The economy phase: building, growth and decline with the tax rate, income,
// captured worlds' status and scorch-earth, once a year on every planet.
#pragma once

#include "rules/rules_context.h"

namespace va {

constexpr uint16_t kCountCap = 65535;
constexpr double kStoredPointsCap = 65535.0;

void RunEconomy(RulesContext& ctx);

// The steps for one owned planet, in the order the phase runs them.
double CaptureFactor(PlanetRecord& planet);
int StarbaseFactor(RulesContext& ctx, const PlanetRecord& planet);
void BuildOrderedUnits(PlanetRecord& planet);
void GrowAndEarn(RulesContext& ctx, PlanetRecord& planet, int tax_rate, double capture_factor, int starbase_factor);
void ScorchEarth(RulesContext& ctx, PlanetRecord& planet);

}  // namespace va
