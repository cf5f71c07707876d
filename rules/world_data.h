// The world data block a scouting fleet reports about a world: owner,
// potential, estimates of production and stored goods, armies, batteries
// and the stardock. Each line is its own paragraph of the report under
// construction; the block ends the transmission.
#pragma once

#include "rules/rules_context.h"

namespace va {

void AppendWorldDataBlock(RulesContext& ctx, int planet);

// A scout's estimate of a figure: 85 to 100 percent of the truth, rounded.
long EstimateFigure(Rng& rng, double truth);

}  // namespace va
