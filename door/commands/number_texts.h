// Number forms the command centers share.
#pragma once

#include <string>

#include "gamedb/planet_record.h"

namespace va {

// The value rounded to one decimal, halves away from zero: 45.96 -> "46.0",
// 7.25 -> "7.3", -0.04 -> "0.0".
std::string OneDecimal(double value);
// OneDecimal + "%".
std::string PercentText(double value);

// What the planet's factories yield this year: nothing just after capture,
// half while being converted, all of it on a regular planet.
double EffectiveProduction(const PlanetRecord& planet);
// 100 x effective production / potential; 0 for a planet without potential.
double EfficiencyPercent(const PlanetRecord& planet);

}  // namespace va
