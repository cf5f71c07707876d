// What a computer-run empire orders on its worlds each year: a tax rate that
// favours growth, then per world a starbase, ground defences and warships
// within the world's budget. The economy of the same year builds them.
#pragma once

#include "rules/rules_context.h"

namespace va {

// Present production over potential of the empire's worlds, times 65,
// rounded; 0 when the empire has no potential.
int ComputerTaxRate(const GameState& game, int empire);

// True when a starbase of the world's owner orbits it (in its system and not
// in transit).
bool OwnBaseOrbits(const GameState& game, const PlanetRecord& world);

// Adds the computer's build orders to the world's `build` counts.
void OrderComputerBuilds(RulesContext& ctx, int planet);

}  // namespace va
