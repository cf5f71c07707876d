#include "door/commands/number_texts.h"

#include <cmath>
#include <cstdlib>

namespace va {

std::string OneDecimal(double value) {
  // Round the whole figure once, so that a fraction of .96 carries into the
  // units instead of showing as ten tenths.
  const long long tenths = std::llround(value * 10.0);
  const long long whole = std::llabs(tenths) / 10;
  const long long tenth = std::llabs(tenths) % 10;
  return (tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth);
}

std::string PercentText(double value) { return OneDecimal(value) + "%"; }

double EffectiveProduction(const PlanetRecord& p) {
  if (p.status == 0) return 0;
  if (p.status == 1) return p.production / 2.0;
  return p.production;
}

double EfficiencyPercent(const PlanetRecord& p) {
  if (p.potential == 0) return 0;
  return 100.0 * EffectiveProduction(p) / p.potential;
}

}  // namespace va
